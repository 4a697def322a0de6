#pragma once

#include "WPCustomAttrDlg.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QList>
#include <QRawFont>

namespace Ui {
class TWPSymbolForm;
}

// The characters of one font, sixteen to a row. They are looked up in the font as the view
// asks for more rows, and each cell is drawn only when it is in view, so that a font of
// thousands of characters opens as fast as a small one.
class TWPSymbolModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int Columns = 16;
    // Characters looked up per request of the view, at least.
    static constexpr int FetchCount = 64 * Columns;

    explicit TWPSymbolModel(QObject *parent = nullptr);

    QString fontFamily() const { return m_family; }
    void setFontFamily(const QString &family);
    // The font the cells are drawn in.
    QFont cellFont() const { return m_cellFont; }

    // The character of a cell; 0 for none.
    char32_t codeAt(const QModelIndex &index) const;
    // The cell of a character, looked up as far as it lies; invalid when the font lacks it.
    QModelIndex indexOf(char32_t code);
    // The characters found so far; all of the font's once canFetchMore is False.
    const QList<char32_t> &codes() const { return m_codes; }

    // "U+20AC", and the character's Unicode name ("EURO SIGN"; empty when it has none).
    static QString codeText(char32_t code);
    static QString characterName(char32_t code);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    // Looks up characters from the next code point on until `count` more are found or the
    // code space ends.
    void lookUp(int count, char32_t upTo = 0x10FFFF);

    QString m_family;
    QFont m_cellFont;
    QRawFont m_raw;
    QList<char32_t> m_codes;
    char32_t m_next = 0; // the next code point to look up; past 0x10FFFF when done
};

// The symbol form: a font (the document's fonts first, then the installed ones), its
// characters, and the current one large with its code and name; a double click or Insert
// inserts the current one in that font.
class TWPSymbolForm : public TWPShadedForm
{
    Q_OBJECT
public:
    explicit TWPSymbolForm(QWidget *parent = nullptr);
    ~TWPSymbolForm() override;

    // The fonts the document uses, offered before the installed ones.
    void setDocumentFonts(const QStringList &families);
    QString fontFamily() const;
    // Chooses a font; one not yet offered joins the document's fonts.
    void setFontFamily(const QString &family);
    // The character of the current cell (0 when none).
    char32_t currentSymbol() const;
    // Makes a character current; False when the font lacks it.
    bool setCurrentSymbol(char32_t code);
    TWPSymbolModel *symbolModel() const { return m_model; }

signals:
    void insertSymbol(char32_t code, const QString &family);

private:
    Ui::TWPSymbolForm *ui;
    void fillFonts(const QString &current);
    void showCurrent();
    QPushButton *m_insert = nullptr;
    TWPSymbolModel *m_model = nullptr;
    QStringList m_documentFonts;
};

// Inserts symbols of a chosen font at the caret of the EditBox.
class TWPSymbolDlgEx : public TWPCustomAttrDlg
{
    Q_OBJECT
public:
    using TWPCustomAttrDlg::TWPCustomAttrDlg;

    // The font the form starts with; empty: the font at the caret.
    QString FontName;

    // True when at least one symbol was inserted.
    bool Execute() override;
    // Inserts a character in a font (empty: the font at the caret) as one undo step.
    void InsertSymbol(char32_t code, const QString &family);
    // The font families the EditBox's document uses: its font table and its text's formats.
    static QStringList DocumentFonts(TWPCustomRtfEdit *editor);
};

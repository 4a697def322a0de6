/*
 * Edits the borders and shading of paragraphs by translating between form controls and block
 * format properties. setFormat() loads a format into the controls and format() builds one from
 * them; Execute() passes the form to runParagraphForm() to be run on the editor. The border list
 * is filled from "number=NAME" entries: the number selects the border style, and the name is
 * looked up for display. One type, width and colour serve all four sides, and the check boxes say
 * which sides have a border.
 */
#include "WPParagraphBorderDlg.h"

#include "SlotGuard.h"
#include "ui_WPParagraphBorderDlg.h"
#include "WPDialogSupport.h"
#include "WPParagraphPropDlg.h"
#include "WPRichText.h"

using namespace WPDialog;

namespace {

// The border types by their number in the combo's list and the kind the document keeps.
wp::BorderStyle kindOfType(int type)
{
    // Type 1 and unknown numbers fall through to None.
    switch (type) {
    case 0: return wp::BorderStyle::Single;
    case 2: return wp::BorderStyle::Thick;  // double width
    case 3: return wp::BorderStyle::Single; // shadow: a single line, drawn with a shadow
    case 4: return wp::BorderStyle::Double;
    case 5: return wp::BorderStyle::Dotted;
    case 6: return wp::BorderStyle::Dashed;
    default: return wp::BorderStyle::None;
    }
}

// Not an exact inverse of kindOfType(): types 0 and 3 both become Single, which comes back as 0.
int typeOfKind(wp::BorderStyle kind)
{
    switch (kind) {
    case wp::BorderStyle::None: return 1;
    case wp::BorderStyle::Thick: return 2;
    case wp::BorderStyle::Double: return 4;
    case wp::BorderStyle::Dotted: return 5;
    case wp::BorderStyle::Dashed: return 6;
    default: return 0;
    }
}

// The English name a border type shows under; the language tables hold the others under
// "BorderType/<name>".
QString englishName(const QString &name)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("NONE"), QStringLiteral("None")},
        {QStringLiteral("SINGLE"), QStringLiteral("Single")},
        {QStringLiteral("DOUBLEW"), QStringLiteral("Double width")},
        {QStringLiteral("SHADOW"), QStringLiteral("Shadow")},
        {QStringLiteral("DOUBLE"), QStringLiteral("Double")},
        {QStringLiteral("DOTTED"), QStringLiteral("Dotted")},
        {QStringLiteral("DASHED"), QStringLiteral("Dashed")},
    };
    // A name not in the table is shown as it stands.
    return names.value(name, name);
}

// The name of a border type's entry "number=NAME".
QString itemName(const QString &item)
{
    // "2=DOUBLEW" gives "DOUBLEW"; without an equals sign indexOf() returns -1 and the whole text
    // is kept.
    return item.mid(item.indexOf(QLatin1Char('=')) + 1).trimmed();
}

// Holds the complete entry, next to the number in the default user role, so that BorderTypeItems()
// can return it and retranslate() can name it again.
constexpr int ItemRole = Qt::UserRole + 1;
// The checks arrays in setFormat() and format() are indexed alongside this one and must keep the
// same order.
const int Sides[] = {wp::BorderLeft, wp::BorderTop, wp::BorderRight, wp::BorderBottom};

} // namespace

TWPParagraphBord2::TWPParagraphBord2(QWidget *parent) : TWPShadedForm(parent), ui(new Ui::TWPParagraphBord2)
{
    ui->setupUi(this);
    // The first entry added becomes current, so the form starts with no border. The list and
    // colours are set before the connections, so these defaults don't reach changed().
    SetBorderTypeItems(
        {QStringLiteral("1=NONE"), QStringLiteral("0=SINGLE"), QStringLiteral("2=DOUBLEW"), QStringLiteral("3=SHADOW"),
            QStringLiteral("4=DOUBLE"), QStringLiteral("5=DOTTED"), QStringLiteral("6=DASHED")});
    ui->BorderColor->SetDefaultColor(Qt::black);
    ui->BorderColor->SetColorValue(Qt::black);
    ui->ShadingColor->SetDefaultColor(Qt::white);
    ui->ShadingColor->SetColorValue(Qt::white);
    connect(ui->ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->BorderType, &QComboBox::currentIndexChanged, this, qn::guarded(this, &TWPParagraphBord2::changed));
    for (QCheckBox *check : findChildren<QCheckBox *>())
        connect(check, &QCheckBox::toggled, this, qn::guarded(this, &TWPParagraphBord2::changed));
    connect(ui->BorderWidth, &QDoubleSpinBox::valueChanged, this, qn::guarded(this, &TWPParagraphBord2::changed));
    connect(ui->Shading, &QSpinBox::valueChanged, this, qn::guarded(this, &TWPParagraphBord2::changed));
    connect(ui->BorderColor, &TcxColorComboBox::ColorChanged, this, qn::guarded(this, &TWPParagraphBord2::changed));
    connect(ui->ShadingColor, &TcxColorComboBox::ColorChanged, this, qn::guarded(this, &TWPParagraphBord2::changed));
    Localize();
}

QString TWPParagraphBord2::shownName(const QString &name) const
{
    return FormText(QStringLiteral("BorderType/") + name, englishName(name));
}

void TWPParagraphBord2::retranslate()
{
    // Works from the stored entry, not the visible text, so the language can be switched
    // repeatedly.
    for (int i = 0; i < ui->BorderType->count(); ++i)
        ui->BorderType->setItemText(i, shownName(itemName(ui->BorderType->itemData(i, ItemRole).toString())));
}

TWPParagraphBord2::~TWPParagraphBord2()
{
    delete ui;
}

QStringList TWPParagraphBord2::BorderTypeItems() const
{
    QStringList items;
    for (int i = 0; i < ui->BorderType->count(); ++i)
        items << ui->BorderType->itemData(i, ItemRole).toString();
    return items;
}

void TWPParagraphBord2::SetBorderTypeItems(const QStringList &items)
{
    // Clearing and refilling move the current index, which would otherwise call changed().
    const QSignalBlocker block(ui->BorderType);
    ui->BorderType->clear();
    for (const QString &item : items) {
        const int eq = item.indexOf(QLatin1Char('='));
        bool ok = false;
        const int value = item.left(eq).trimmed().toInt(&ok);
        // left(-1) returns the whole string, so a bare "5" would parse as a number; the test on eq
        // rejects it. Such entries are skipped.
        if (eq < 0 || !ok)
            continue;
        ui->BorderType->addItem(shownName(itemName(item)), value);
        ui->BorderType->setItemData(ui->BorderType->count() - 1, item, ItemRole);
    }
}

int TWPParagraphBord2::BorderTypeValue() const
{
    // An empty selection counts as type 1, no border.
    return ui->BorderType->currentIndex() < 0 ? 1 : ui->BorderType->currentData().toInt();
}

void TWPParagraphBord2::SetBorderTypeValue(int value)
{
    const int index = ui->BorderType->findData(value);
    // A number missing from the list selects the first entry.
    ui->BorderType->setCurrentIndex(index >= 0 ? index : 0);
}

void TWPParagraphBord2::setFormat(const QTextBlockFormat &f)
{
    // Blocks the form's own signals while its controls are loaded; the controls themselves still
    // emit theirs.
    const QSignalBlocker block(this);
    int type = 1;
    QCheckBox *checks[] = {ui->BorderLeft, ui->BorderTop, ui->BorderRight, ui->BorderBottom};
    for (int i = 0; i < 4; ++i) {
        const auto kind = wp::BorderStyle(f.intProperty(wp::borderProperty(Sides[i], wp::BorderKind)));
        checks[i]->setChecked(kind != wp::BorderStyle::None);
        if (kind != wp::BorderStyle::None) {
            // Sides may differ, but the form has one set of values, so the last bordered side in
            // the order of Sides decides.
            type = typeOfKind(kind);
            const int width = f.intProperty(wp::borderProperty(Sides[i], wp::BorderWidthTwips));
            // Widths are stored in twips, 20 to the point: 15 shows as 0.75. A missing width
            // leaves the box unchanged.
            if (width > 0)
                ui->BorderWidth->setValue(width / 20.0);
            const QColor color = f.colorProperty(wp::borderProperty(Sides[i], wp::BorderColor));
            if (color.isValid())
                ui->BorderColor->SetColorValue(color);
        }
    }
    SetBorderTypeValue(type);
    // Stored in hundredths of a percent: 2500 shows as 25, and any remainder is dropped.
    ui->Shading->setValue(f.intProperty(wp::ParaShadingPercent) / 100);
    if (f.background().style() != Qt::NoBrush)
        ui->ShadingColor->SetColorValue(f.background().color());
}

QTextBlockFormat TWPParagraphBord2::format() const
{
    QTextBlockFormat f;
    const int type = BorderTypeValue();
    const QCheckBox *checks[] = {ui->BorderLeft, ui->BorderTop, ui->BorderRight, ui->BorderBottom};
    for (int i = 0; i < 4; ++i) {
        const wp::BorderStyle kind = checks[i]->isChecked() ? kindOfType(type) : wp::BorderStyle::None;
        // None is written out instead of being left unset, so merging this format over another
        // also removes that side's border.
        f.setProperty(wp::borderProperty(Sides[i], wp::BorderKind), int(kind));
        if (kind == wp::BorderStyle::None) {
            f.setProperty(wp::borderProperty(Sides[i], wp::BorderWidthTwips), 0);
            continue;
        }
        f.setProperty(wp::borderProperty(Sides[i], wp::BorderWidthTwips), qRound(ui->BorderWidth->value() * 20));
        f.setProperty(wp::borderProperty(Sides[i], wp::BorderColor), ui->BorderColor->ColorValue());
    }
    f.setProperty(wp::ParaShadingPercent, ui->Shading->value() * 100);
    if (ui->Shading->value() > 0) {
        // The shading shows as the colour mixed into white by its percentage.
        const QColor c = ui->ShadingColor->ColorValue();
        const double p = ui->Shading->value() / 100.0;
        // White mixed into white would stay white, so it shades as if black were chosen: 25
        // percent gives grey at 0.75. Pure red at 25 percent gives 1, 0.75, 0.75.
        const QColor shown = c == QColor(Qt::white) ? QColor::fromRgbF(1 - p, 1 - p, 1 - p)
                                                    : QColor::fromRgbF(1 - p + p * c.redF(), 1 - p + p * c.greenF(),
                                                          1 - p + p * c.blueF());
        f.setBackground(shown);
    } else {
        // Set explicitly, so that merging also clears an earlier background.
        f.setBackground(Qt::NoBrush);
    }
    return f;
}

bool TWPParagraphBorderDlg::Execute()
{
    TWPCustomRtfEdit *editor = EditBox();
    // A read-only editor ends this before the form is built; having no editor doesn't.
    if (editor && editor->ReadOnly())
        return false;
    // The form lives on the stack and is passed on by address, so it is valid only during this
    // call.
    TWPParagraphBord2 form(parentFor(editor));
    // The environment may restrict the border types before the form shows.
    return runParagraphForm(this, editor, &form, m_autoUpdate, [&] { return MayOpenDialog(&form); });
}

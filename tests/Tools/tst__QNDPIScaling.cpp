/*
 * Checks the rounding division, the search for a control's top form and the scaling that builds on
 * both. The scaling cases install a fake screen resolution through a global source, which
 * cleanup() removes after each test function and data row. Expected values come from value *
 * screen / base, where the base is the form's own resolution or 96, depending on what the control
 * sits in.
 */
#include "_QNDPIScaling.h"

#include "ComponentState.h"

#include <QDialog>
#include <QtTest>
#include <QWidget>

class tst__QNDPIScaling : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SetScreenPixelsPerInchSource(nullptr); }
    void mulDiv_data();
    void mulDiv();
    void topParentForm();
    void scale_data();
    void scale();
};

void tst__QNDPIScaling::mulDiv_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("result");
    QTest::newRow("31.25") << 25 << 120 << 96 << 31;
    // 30 * 120 / 96 is 37.5 and gives 38; the negative row gives -38, so halves round away from
    // zero, not towards plus infinity.
    QTest::newRow("37.5 away from zero") << 30 << 120 << 96 << 38;
    QTest::newRow("-37.5 away from zero") << -30 << 120 << 96 << -38;
    QTest::newRow("zero divisor") << 5 << 1 << 0 << -1;
    // The quotient does not fit a 32-bit int, which is reported as -1, the same value as for a
    // zero divisor. A caller can't tell either from a true -1.
    QTest::newRow("beyond 32 bits") << 0x7fffffff << 4 << 1 << -1;
    QTest::newRow("64-bit product") << 0x7fffffff << 0x7fffffff << 0x7fffffff << 0x7fffffff;
}

void tst__QNDPIScaling::mulDiv()
{
    QFETCH(int, value);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, result);
    QCOMPARE(MulDiv(value, numerator, denominator), result);
}

void tst__QNDPIScaling::topParentForm()
{
    QWidget form;
    qn::setForm(&form);
    QWidget *panel = new QWidget(&form);
    QWidget *edit = new QWidget(panel);
    QCOMPARE(GetTopParentForm(edit), &form);
    QCOMPARE(GetTopParentForm(panel), &form);
    // A form is not its own parent form: the search looks at ancestors, so a top-level widget
    // yields null.
    QCOMPARE(GetTopParentForm(&form), nullptr);
    QCOMPARE(GetTopParentForm(nullptr), nullptr);

    // Nested forms: the outermost counts.
    QDialog *inner = new QDialog(edit);
    QWidget *deep = new QWidget(inner);
    QCOMPARE(GetTopParentForm(deep), &form);

    // A plain top-level container is no form, nor is a form inside one.
    QWidget container;
    QWidget *control = new QWidget(&container);
    QCOMPARE(GetTopParentForm(control), nullptr);
    QDialog *dialog = new QDialog(&container);
    QCOMPARE(GetTopParentForm(new QWidget(dialog)), nullptr);
    QDialog top;
    QCOMPARE(GetTopParentForm(new QWidget(&top)), &top);
}

void tst__QNDPIScaling::scale_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("formPpi"); // 0: no form; -1: a form without its own value
    QTest::addColumn<bool>("isForm"); // false: the top-level parent is a plain container
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("result");
    QTest::newRow("no form 120: 25") << 120 << 0 << true << 25 << 31;
    QTest::newRow("no form 120: 30") << 120 << 0 << true << 30 << 38;
    QTest::newRow("no form 96") << 96 << 0 << true << 30 << 30;
    QTest::newRow("form 96 on 144") << 144 << 96 << true << 10 << 15;
    QTest::newRow("form 120 on 120") << 120 << 120 << true << 10 << 10;
    // A form without its own value counts as already matching the screen, so 10 stays 10 even at
    // 144.
    QTest::newRow("form without value") << 144 << -1 << true << 10 << 10;
    // The container's own 120 is ignored because it is no form: 10 * 120 / 96 = 12.5, rounded to
    // 13.
    QTest::newRow("container 120 on 120: from 96") << 120 << 120 << false << 10 << 13;
    QTest::newRow("container without value: from 96") << 144 << -1 << false << 10 << 15;
}

void tst__QNDPIScaling::scale()
{
    QFETCH(int, screen);
    QFETCH(int, formPpi);
    QFETCH(bool, isForm);
    QFETCH(int, value);
    QFETCH(int, result);
    // Captured by value, because the source stays installed after this function returns, until
    // cleanup().
    SetScreenPixelsPerInchSource([screen] { return screen; });
    QWidget form;
    qn::setForm(&form, isForm);
    if (formPpi > 0)
        form.setProperty("PixelsPerInch", formPpi);
    QWidget loose;
    QWidget *control = formPpi == 0 ? &loose : new QWidget(&form);
    QCOMPARE(ScaleToScreenDPI(control, value), result);
}

QTEST_MAIN(tst__QNDPIScaling)
#include "tst__QNDPIScaling.moc"

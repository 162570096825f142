/*
 * Handles the choice of a period for a document list: four radio buttons, three of them with a box
 * for the year, month or day. make() creates the widgets and into() hands the same pointers to the
 * form's members, so both sides work on one set. The choose functions and setDate() set the state,
 * chosen() reads it back, and onChange() reports changes that affect the chosen period.
 */
#include "masterdata/PeriodButtons.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace masterdata {

PeriodButtons PeriodButtons::make(QWidget *form, const QString &boxPrefix)
{
    PeriodButtons p;
    p.semua = ui::make<QRadioButton>(form, u"rbSemua"_s);
    p.semua->setText(u"Semua"_s);
    p.tahun = ui::make<QRadioButton>(form, u"rbTahun"_s);
    p.tahun->setText(u"Tahun"_s);
    p.bulan = ui::make<QRadioButton>(form, u"rbBulan"_s);
    p.bulan->setText(u"Bulan"_s);
    p.tanggal = ui::make<QRadioButton>(form, u"rbTanggal"_s);
    p.tanggal->setText(u"Tanggal"_s);
    p.year = ui::make<QSpinBox>(form, boxPrefix + u"Tahun"_s);
    // Qt holds a value to this range, so setDate() with the year 1850 would show 1900.
    p.year->setRange(1900, 9999);
    p.month = ui::make<QDateEdit>(form, boxPrefix + u"Bulan"_s);
    // The box still holds a full date, day included; only its display stops at the month.
    p.month->setDisplayFormat(u"MM/yyyy"_s);
    p.day = ui::make<ui::DateEdit>(form, boxPrefix + u"Tanggal"_s);
    return p;
}

const PeriodButtons &PeriodButtons::into(QRadioButton *&rbSemua, QRadioButton *&rbTahun, QRadioButton *&rbBulan,
                                         QRadioButton *&rbTanggal, QSpinBox *&boxTahun, QDateEdit *&boxBulan,
                                         ui::DateEdit *&boxTanggal) const
{
    rbSemua = semua;
    rbTahun = tahun;
    rbBulan = bulan;
    rbTanggal = tanggal;
    boxTahun = year;
    boxBulan = month;
    boxTanggal = day;
    // Returning the object lets the call be chained straight after make().
    return *this;
}

DocumentPeriod PeriodButtons::chosen() const
{
    if (tahun->isChecked())
        return DocumentPeriod::Tahun;
    if (bulan->isChecked())
        return DocumentPeriod::Bulan;
    if (tanggal->isChecked())
        return DocumentPeriod::Tanggal;
    // Also the answer when no button is checked yet.
    return DocumentPeriod::Semua;
}

void PeriodButtons::choose(DocumentPeriod period) const
{
    switch (period) {
    case DocumentPeriod::Semua: semua->setChecked(true); break;
    case DocumentPeriod::Tahun: tahun->setChecked(true); break;
    case DocumentPeriod::Bulan: bulan->setChecked(true); break;
    case DocumentPeriod::Tanggal: tanggal->setChecked(true); break;
    }
}

bool PeriodButtons::chooseNamed(const QString &name) const
{
    // The comparison is exact: "tahun" checks its button, while "Tahun" falls through to false.
    if (name == u"semua")
        semua->setChecked(true);
    else if (name == u"tahun")
        tahun->setChecked(true);
    else if (name == u"bulan")
        bulan->setChecked(true);
    else if (name == u"tanggal")
        tanggal->setChecked(true);
    else
        return false;
    return true;
}

void PeriodButtons::setDate(const QDate &date) const
{
    // Once onChange() is connected, these calls can report a change. With "Tahun" checked, going
    // from March to April of one year leaves the year box as it is and reports nothing; going to
    // another year does report.
    year->setValue(date.year());
    month->setDate(date);
    day->setValue(date);
}

void PeriodButtons::onChange(QObject *context, const std::function<void()> &changed) const
{
    for (QRadioButton *rb : {semua, tahun, bulan, tanggal})
        QObject::connect(rb, &QRadioButton::toggled, context, [changed](bool on) {
            // Moving from one button to another toggles both, so acting on the one switched on
            // gives one call for each choice.
            if (on)
                ui::runGuarded(changed);
        });
    // The outer lambda refers to `changed` and is used up within this call; the inner one keeps a
    // copy, because the connections outlive the call.
    const auto whenChecked = [&changed](QRadioButton *button) {
        return ui::guarded([changed, button] {
            if (button->isChecked())
                changed();
        });
    };
    // A box whose button is not checked stays silent, as its value has no part in the period. Qt
    // drops these connections when `context` is destroyed.
    QObject::connect(year, &QSpinBox::valueChanged, context, whenChecked(tahun));
    QObject::connect(month, &QDateEdit::dateChanged, context, whenChecked(bulan));
    QObject::connect(day, &QDateEdit::dateChanged, context, whenChecked(tanggal));
}

} // namespace masterdata

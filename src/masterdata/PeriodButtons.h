#pragma once

// The period of a list of documents: the buttons "Semua", "Tahun", "Bulan"
// and "Tanggal" ("rbSemua", "rbTahun", "rbBulan", "rbTanggal") with the
// boxes of the year, the month and the day. The form keeps the widgets as
// members of its own; these are their rules, written once.

#include <QString>

#include <functional>

class QDate;
class QDateEdit;
class QObject;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace ui {
class DateEdit;
}

namespace masterdata {

enum class DocumentPeriod { Semua, Tahun, Bulan, Tanggal };

struct PeriodButtons {
    QRadioButton *semua = nullptr, *tahun = nullptr, *bulan = nullptr, *tanggal = nullptr;
    QSpinBox *year = nullptr;
    QDateEdit *month = nullptr;
    ui::DateEdit *day = nullptr;

    // The widgets made on `form`; the boxes are named `boxPrefix` followed
    // by "Tahun", "Bulan" and "Tanggal".
    static PeriodButtons make(QWidget *form, const QString &boxPrefix);
    // The widgets handed to the form's own members as well.
    const PeriodButtons &into(QRadioButton *&rbSemua, QRadioButton *&rbTahun, QRadioButton *&rbBulan,
                              QRadioButton *&rbTanggal, QSpinBox *&boxTahun, QDateEdit *&boxBulan,
                              ui::DateEdit *&boxTanggal) const;

    DocumentPeriod chosen() const;
    void choose(DocumentPeriod period) const;
    // Checks the button a settings text names in lower case ("semua", "tahun",
    // "bulan", "tanggal"); false, nothing changed, for any other text.
    bool chooseNamed(const QString &name) const;
    // The three boxes at `date`.
    void setDate(const QDate &date) const;
    // `changed`, through the guard, when a button is checked and when the
    // box of the checked button changes.
    void onChange(QObject *context, const std::function<void()> &changed) const;
};

} // namespace masterdata

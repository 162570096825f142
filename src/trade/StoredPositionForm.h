#pragma once

// The stored-balance list of both sides, on one form class given its side as
// data (`StoredPositionSide`): the partners' balances as the partner master
// holds them, filtered by code, range, sign and activity, sorted by a title
// click and printed; a double click opens the partner's card. The customer
// side is `wholesale::TFPrintPosisiPiutang`, the supplier side
// `purchasing::TFPrintPosisiHutang`.

#include "output/ReportFilter.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/TitleSort.h"
#include "platform/ui/Form.h"
#include "trade/PosisiPiutangData.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class DbGrid;
}

namespace trade {

// The balance sign's radio buttons for a filter description's options()
// (the form's rbSemua, rbPositif, rbTidakNol), captioned with the side's
// word ("Piutang > 0"); the position lists check the last (kNonZeroSign) at first.
template <class W, class F>
std::vector<typename output::ReportFilter<W, F>::template OptionOf<BalanceSign>> signButtons(const QString &word)
{
    return {{&W::rbSemua, QStringLiteral("rbSemua"), QStringLiteral("Semua"), BalanceSign::Semua},
            {&W::rbPositif, QStringLiteral("rbPositif"), word + QStringLiteral(" > 0"), BalanceSign::Positive},
            {&W::rbTidakNol, QStringLiteral("rbTidakNol"), word + QStringLiteral(" > 0 dan < 0"), BalanceSign::NonZero}};
}
constexpr int kNonZeroSign = 2;

// The stored-balance list of one side: the partner master, its texts and
// names, its print and the card a double click opens.
struct StoredPositionSide {
    PositionSide data;
    QString objectName;   // "FPrintPosisiPiutang"
    QString caption;      // "Laporan Posisi Piutang"
    QString partnerWord;  // "Customer": the filter row and the unknown-code warning
    QString codeBox;      // "dbKodeCust"
    QString nameLabel;    // "lNamaCustomer"
    QString nameField;    // "NamaCust"
    QString rangeCaption; // "Saldo Akhir Piutang"
    QString rangeBox1, rangeBox2; // "edPiutang1", "edPiutang2"
    QString balanceWord;  // "Piutang": the sign buttons' captions
    QString printCaption; // "F9 - &Piutang"
    QString printName;    // "btnPiutang"
    int templateId = 0;   // 805
    QString layout;       // "LapPosisiPiutang"
    std::vector<ui::Column> columns;
    // The partner pick list: the chosen code and name (empty when none).
    std::function<std::pair<QString, QString>(QWidget *)> pick;
    // The partner's card, filled for the code, shown modally.
    std::function<void(QWidget *, const QString &code, const QString &name)> openCard;
};

class StoredPositionForm : public output::ReportDialog {
    Q_OBJECT
public:
    StoredPositionForm(const StoredPositionSide &side, QWidget *parent);
    ~StoredPositionForm() override;

    StoredPositionFilter filter() const;
    // The printed list in the preview (after a display).
    void printList();
    // Enter in the code box: the stored code and name, or the warning.
    void checkCode();
    void GridDblClick();
    void sortBy(const QString &field);

    QLineEdit *dbKode;
    QPushButton *btnKode;
    QLabel *lNama;
    QLineEdit *edSaldo1, *edSaldo2;
    QCheckBox *cbAktif;
    QRadioButton *rbSemua, *rbPositif, *rbTidakNol;
    QLineEdit *edSearch;
    QPushButton *btnPrint;
    QPushButton *btnKeluar; // the base's "Close" (keluarButtons())
    ui::DbGrid *Grid;
    db::Query QList;

protected:
    // The list in the order of the last title click.
    void openResults() override;
    void fillReportData(int report, report::Data &data) const override;

private:
    void pickPartner();
    const StoredPositionSide &m_side;
    const output::ReportFilter<StoredPositionForm, StoredPositionFilter> m_filters;
    ui::TitleSort m_sort;
};

} // namespace trade

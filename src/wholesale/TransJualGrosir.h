#pragma once

// `TFTransJualGrosir`, "Transaksi Penjualan Grosir": the wholesale invoice.
// The menu opens it with StatusForm "Buat" (a new invoice, usually drawn from
// a sales order, F11) or "Edit" (a stored invoice from the invoice list, F1,
// looked at until an edit approval frees it). The rules, totals and checks
// live in wholesale/Invoice.h, the save and delete scripts in
// wholesale/InvoiceScript.h; this class holds the widgets, the approvals and
// the order of the steps.

#include "app/Approval.h"
#include "app/DocumentForm.h"
#include "platform/db/Currency.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/RecordBinder.h"
#include "wholesale/Invoice.h"
#include "wholesale/InvoicePrint.h"
#include "wholesale/InvoiceScript.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QGroupBox;

namespace app {
class TZoralApprovalComponent;
}

namespace wholesale {

class TFTransJualGrosir : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFTransJualGrosir(QWidget *parent = nullptr);
    ~TFTransJualGrosir() override;

    void FormShow() override;
    // The form is in edit mode exactly when the number box is shown.
    bool editMode() const;

    void dbNoJualCustomDlg();     // F1
    void EditNoJual();            // Enter in the number box
    void dbKodeCustCustomDlg();   // F5
    void dbKodeSalesCustomDlg();  // F2
    void dbKodeBrgCustomDlg();    // F4
    void dbKodeSOCustomDlg();     // F11
    void EditKodeSO();            // Enter in the order box
    void SetDiskon();             // F6
    void btnSimpanClick();        // F9
    void btnHapusClick();
    void btnHapusAllClick();
    void btnCheckReqClick();
    void XPButton1Click();        // "Batal Apv."
    void btnKeluarClick();        // F10
    void btnCetakClick();         // F8: the invoice
    void btnCetakSJClick();       // the delivery note and the loading order
    void btnDesignClick();        // the layout editor on the invoice
    void btnDesignSJClick();      // the layout editor on the delivery note
    void dbKodeSalesExit();       // Enter in the salesman box: the code looked up

    // The printer setup dialog of the prints: the chosen printer's name, or
    // nothing when it was cancelled. Tests set their own; returns the one
    // it replaces (an empty function restores the dialog).
    using PrinterChoice = std::function<std::optional<QString>(QWidget *owner)>;
    static PrinterChoice setPrinterChoice(PrinterChoice choice);
    // Draws the order (`itemPO` 0: every line) into the invoice.
    void drawOrder(const QString &noPO, int itemPO);
    // Opens the stored invoice (after the question when `ask`); false when
    // it was not opened. The invoice opens locked: with `askEdit` the user
    // is asked whether to request the edit approval, else it stays for
    // viewing only (an edit just saved, whose approval is used up).
    bool loadInvoice(const QString &number, bool ask, bool askEdit = true);

    QGroupBox *gbCustomer;
    QLineEdit *dbKodeCust;
    QPushButton *btnKodeCust;
    QLineEdit *dbNamaCust, *dbAlamat, *dbKota, *dbCreditLimit;
    QRadioButton *rbTempo, *rbTunai;
    QPushButton *btnCheckReq;
    QLineEdit *dbNoJual;
    QPushButton *btnNoJual;
    QLabel *lblF1, *dbTransJual;
    ui::DateEdit *dbTglJual;
    QLineEdit *dbKodeSales, *dbNamaSales, *dbKendaraan, *dbNopol, *dbKodeSO;
    QPushButton *btnKodeSales, *btnKodeSO;
    QCheckBox *wwCheckBox1;
    QLabel *lblDivisiJual;
    QComboBox *dbDivisiJual;
    ui::DbGrid *GridDetil;
    QLineEdit *dbValas, *dbRate, *dbTotal, *dbPPN, *dbPPNRp, *dbGrandTotal, *dbSisa, *dbTotalBerat, *dbKeterangan;
    ui::DateEdit *dbJatuhTempo;
    QLabel *lSetDisc, *lblCompany;
    QPushButton *btnKeluar, *btnSimpan, *btnHapus, *btnHapusAll, *btnCetak, *btnCetakSJ, *btnDesign, *btnDesignSJ,
        *XPButton1;

    app::TZoralApprovalComponent *ApprovalTunai, *ApprovalHPP, *ApprovalMinGPM, *ApprovalJT, *ApprovalPlafonGalvalum,
        *ApprovalEdit, *ApprovalReprint;

    // The invoice as it is edited: its header struct is the record the
    // entries are bound to, its lines are the grid's rows.
    app::EditedDocument<InvoiceHeader, InvoiceLine> invoice{JualHeader(), JualLine(), this};
    db::StructRecord<InvoiceHeader> &dmdMaster = invoice.header; // the header
    db::MemTable &dmdDetil = invoice.table;                      // the lines

    // The lines (those with an item) and the totals as the rules take them.
    std::vector<InvoiceLine> gridLines();
    InvoiceTotals totals();

private:
    db::Connection &connection();
    void build();
    void applyColumns();
    void newInvoice();
    void clearLines();
    void readCustomer();
    void showCredit();
    void writeTotals(const InvoiceTotals &t);
    // The current line's cells from `l`, without the item rule hearing of it.
    void writeLine(const InvoiceLine &l);
    void detilBeforePost();
    void itemChanged();
    void afterCustomer(bool silent);
    // The customer's oldest invoice with something open, and its payment
    // term (none: not set).
    struct OldestOpen {
        std::optional<QDate> date;
        std::optional<int> term;
    };
    OldestOpen readOldestOpen();
    static OldestOpen oldestOpenOf(db::Query &read);
    // The controls of the customer; false when one fails. Each reads the
    // oldest open invoice itself when it is not given.
    bool badDebtRule(std::optional<OldestOpen> oldest = std::nullopt);
    bool overdueControl(bool silent, std::optional<OldestOpen> oldest = std::nullopt);
    bool creditControl(bool silent);
    bool cashControl();
    // The cost control of a line, given its item's average cost and the
    // customer's row.
    bool costControl(const InvoiceLine &line, db::Currency hargaAvg, db::Dataset &customer);
    // What the controls before a save read, all in one round trip: the
    // average cost and this PC's warehouse stock of the lines' items (an
    // item without a row: 0), the customer's row and its oldest open
    // invoice.
    struct SaveFigures {
        QHash<QString, db::Currency> costs;
        QHash<QString, double> stocks;
        std::unique_ptr<db::Query> customer;
        OldestOpen oldest;
        db::Currency cost(const QString &kodeBrg) const;
        double stock(const QString &kodeBrg) const;
    };
    SaveFigures saveFigures(const std::vector<InvoiceLine> &lines);
    bool minimumControl(db::Dataset &customer);
    // The common request cycle: true when an approved request of today is found.
    enum class Pending { AskCancel, Inform, KeepPending };
    bool requestCycle(app::TZoralApprovalComponent *component, const app::TTransaction &data, Pending pending,
                      const QString &pendingText, const std::function<bool()> &firstRequest);
    void wireApprovals();
    bool transferCustomer();
    // A request the component holds for another customer goes first.
    void cancelOtherCustomer(app::TZoralApprovalComponent *component);
    void editLock(bool askEdit);
    void finishRequests();
    void closingStep();
    void deleteLine();
    void deleteInvoice();
    bool level99() const;
    int divisionOrder() const;
    // The division chosen in the division box (none: the box shows none).
    QString chosenDivision() const;
    // False, said with "Mohon pilih divisi terlebih dahulu!", when the
    // branch splits its sales by division and none is chosen.
    bool divisionChosen() const;
    // The branch's divisions from the shared database into the division box;
    // false when they cannot be read (m_sharedUnread says why).
    bool readDivisions();
    std::optional<double> stockOf(const QString &kodeBrg);
    bool reprintControl();
    // What the prints read of the branch: its own row of the shared branch
    // table, the warehouse split of its row without divisions, the VAT rate
    // and the company name of the configuration. Posted (db::Query::
    // postOpen): they come with the connection's next statement.
    struct BranchPrintReads {
        std::unique_ptr<db::Query> cabang, split, ppn, company;
    };
    BranchPrintReads postBranchPrintReads();
    // A new invoice's prints after its save take what the save's controls
    // read with their figures: from F9 to the next invoice the prints wait
    // for the server once.
    std::optional<BranchPrintReads> m_branchPrint;
    // The rows of invoice `number` with the branch values; `company`, when given, takes the company
    // name of the configuration.
    InvoiceRows rowsToPrint(const QString &number, QString *company = nullptr);
    QString readPrintMode();
    void design(const QString &builtIn, const QString &folder, const QString &name, int groupSize);
    // What the screen gives the header row of the delivery note and loading order.
    DeliveryHeader deliveryHeader();
    // The header row of the delivery note and loading order, into `data`.
    void addDeliveryHeader(report::Data &data, db::Query &header, const InvoiceRows &rows);

    app::TArrayOfTApprovalTask m_tasks;
    db::Query QPecahDivisi;
    db::Query QHarga; // the item price query over the codes entered
    QStringList m_kodeList;
    QString m_loadedNumber; // the stored invoice on the screen (none: a new one)
    QString m_sharedUnread; // the server's message while the divisions cannot be read
    int m_counter = 0;
    bool m_minGpm = false;
    bool m_diskonPersen = false;
    bool m_soMenuActive = false;
    bool m_discLocked = true;
    bool m_locked = false; // a loaded invoice before its edit approval
    bool m_viewOnly = false; // a saved edit shown again: no save until a new approval
    bool m_jtPassed = true, m_plPassed = true, m_tnApproved = false;
    // A control run silently (the save, "Check Req") shows no approved box.
    bool m_jtSilent = false, m_plSilent = false;
    app::TPrivilegeSet m_granted{};
};

} // namespace wholesale

/*
 * Turns the pending approval rows of the day into menu entries and writes the administrator's
 * answer back to the row. poll() rebuilds the menu and stores on each action what a later click
 * needs; the click runs decide(), which asks for the password of the kind, shows the text from
 * question() and updates the row by its UID. The set of given passwords is the state that lasts
 * between decisions. Everything goes through Dmodul, so poll() and decide() return early without
 * it.
 */
#include "app/ApprovalInbox.h"

#include "app/Dmodul.h"
#include "app/PasswordNotaLimit.h"
#include "app/Utama.h"
#include "platform/db/Query.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace app {

namespace {

using Mode = TFPasswordNotaLimit::Mode;

struct Kind {
    const char *code;
    Mode mode;
};
// Links the JenisTrans code of a row to the mode of the password dialog. A code that is not listed
// here still appears in the menu, but decide() refuses it.
const Kind kKinds[] = {
    {"JT", Mode::JatuhTempo}, {"PL", Mode::Plafon},        {"CN", Mode::Reprint}, {"TN", Mode::JualTunai},
    {"BE", Mode::EditPembelian}, {"JE", Mode::EditPenjualan}, {"MG", Mode::MinGPM},  {"HP", Mode::JualDibawahHPP},
};

} // namespace

ApprovalInbox::ApprovalInbox(QMenu &menu, QLabel *counter, QObject *parent)
    : QObject(parent), m_menu(menu), m_counter(counter)
{
}

void ApprovalInbox::poll()
{
    m_menu.clear();
    if (!Dmodul)
        return;
    try {
        db::Connection &c = Dmodul->dbMydac;
        if (!c.isConnected())
            c.connect();
        // A blank or null LevelApproval is shown to every level, any other only to the level equal
        // to HakAkses. UID as second sort key keeps requests with the same TglNaik in a fixed
        // order between polls.
        db::Query q(c, u"SELECT UID, KodeCust, NamaCust, NilaiJual, NoTransaksi, UserIDKasir, UserIDAdmin, TglNaik,"
                       " TglTurun, ApprovalStatus, JenisTrans, KodeBrg, KeteranganApprove, LevelApproval"
                       " FROM tr_approval WHERE ApprovalStatus = 'Pending' AND DATE(TglNaik) = CURDATE()"
                       " AND (TRIM(IFNULL(LevelApproval, '')) = '' OR TRIM(LevelApproval) = :Level)"
                       " ORDER BY TglNaik, UID"_s);
        q.bind(u"Level"_s, Dmodul->HakAkses);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            auto text = [&q](const char *name) { return q.field(QString::fromLatin1(name)).asString(); };
            const QString kind = text("JenisTrans").trimmed();
            const QString number = text("NoTransaksi");
            const QString customer = text("KodeCust");
            const QString name = text("NamaCust");
            const QString requester = text("UserIDKasir");
            // The caption leaves out what the row lacks. Kind PL, number N1, customer C1, name
            // Budi and requester ani give "PL | N1 | C1   : Budi ani"; without number and customer
            // it is "PL : ani".
            QString caption = kind;
            if (!number.isEmpty() && !customer.isEmpty())
                caption += u" | "_s + number + u" | "_s + customer + u"   : "_s + name + u" "_s + requester;
            else if (!number.isEmpty())
                caption += u" | "_s + number + u"  : "_s + requester;
            else if (!customer.isEmpty())
                caption += u" | "_s + customer + u"  : "_s + name + u" "_s + requester;
            else
                caption += u" : "_s + requester;
            QAction *entry = m_menu.addAction(caption);
            // The query is gone by the time of a click, so the action itself carries the key, the
            // kind and the level that decide() and question() read.
            entry->setProperty("UID", text("UID"));
            entry->setProperty("JenisTrans", kind);
            entry->setProperty("LevelApproval", text("LevelApproval"));
            // KodeBrg holds a whole list of codes for this kind. The names are looked up now, at
            // the cost of one more query per such request and poll, and question() shows them
            // later.
            if (kind == u"MG")
                entry->setProperty("DaftarBarang", itemList(text("KodeBrg")));
            connect(entry, &QAction::triggered, this, [this, entry] { ui::runGuarded([this, entry] { decide(entry); }); });
        }
        // Reached only after all rows were read, so an exception leaves the flag and the counter
        // as the previous poll set them.
        m_pending = q.recordCount() > 0;
        if (m_counter)
            m_counter->setText(QString::number(q.recordCount()));
    } catch (const std::exception &) {
        // The main window repaints its status bar whatever happened.
    }
}

QString ApprovalInbox::itemList(const QString &codes) const
{
    // The request holds a list of quoted item codes; each is bound on its
    // own rather than pasted into the statement.
    QStringList names;
    QVariantList values;
    const QStringList parts = codes.split(u',', Qt::SkipEmptyParts);
    for (QString code : parts) {
        code = code.trimmed();
        // Quotes go only when the same mark stands at both ends, so 'A1' becomes A1 while a lone
        // quote is kept as it is.
        if (code.size() >= 2 && code.front() == code.back() && (code.front() == u'\'' || code.front() == u'"'))
            code = code.mid(1, code.size() - 2);
        // The size is taken before the value is appended, which makes :K0 belong to values[0], :K1
        // to values[1] and so on; the bind loop below relies on it.
        names << u":K%1"_s.arg(values.size());
        values << code;
    }
    // IN () without an element is a syntax error in MySQL, so an empty list still gets one
    // placeholder.
    if (values.isEmpty()) {
        names << u":K0"_s;
        values << QString();
    }
    db::Query q(Dmodul->dbMydac, u"SELECT KodeBrg, NamaBrg FROM tm_barang WHERE KodeBrg IN (%1);"_s.arg(names.join(u", "_s)));
    for (int i = 0; i < values.size(); ++i)
        q.bind(u"K%1"_s.arg(i), values[i]);
    q.open();
    QString list;
    for (q.first(); !q.eof(); q.next())
        list += q.field(u"KodeBrg"_s).asString() + u"  :  "_s + q.field(u"NamaBrg"_s).asString() + u"\n"_s;
    return list;
}

QString ApprovalInbox::question(QAction *entry) const
{
    const QString kind = entry->property("JenisTrans").toString();
    // An edit request asks for single privileges, which the menu entry does not carry, so the row
    // is read again. If it no longer exists, the general question at the end is used.
    if (kind == u"JE") {
        db::Query q(Dmodul->dbMydac, u"SELECT * FROM tr_approval WHERE UID = :UID"_s);
        q.bind(u"UID"_s, entry->property("UID"));
        q.open();
        if (!q.isEmpty()) {
            auto text = [&q](const char *name) { return q.field(QString::fromLatin1(name)).asString(); };
            QString out = u"Approve Edit Transaksi Penjualan \n"_s;
            out += u"\nPemohon\t: "_s + text("UserIDKasir");
            out += u"\nNo Jual\t\t: "_s + text("NoTransaksi");
            out += u"\nCustomer\t: "_s + text("KodeCust") + u" : "_s + text("NamaCust");
            out += u"\nMinta Hak Akses\t: "_s;
            static const std::pair<const char *, const char *> asked[] = {
                {"HapusSatuNota", "Hapus Nota (1 nota)"},   {"HapusBrg", "Hapus Item Barang"},
                {"UbahTanggalTransaksi", "Ubah Tanggal Jual"}, {"UbahTanggalJT", "Ubah Tanggal JT"},
                {"UbahKodeBrg", "Ubah / Ganti Kode Barang"}, {"UbahJmlBrg", "Ubah Jumlah Barang"},
                {"UbahHargaBrg", "Ubah Harga Barang"},      {"UbahKodeSales", "Ubah Kode Sales"},
            };
            // Only a column holding exactly "Ya" counts as asked for; the order of the lines is
            // that of the table above.
            for (const auto &[column, label] : asked)
                if (text(column) == u"Ya")
                    out += u"\n\t"_s + QString::fromLatin1(label);
            return out;
        }
    }
    if (kind == u"MG")
        return u"Approve Transaksi Harga Di bawah minim "_s + entry->text() + u"\n\n"_s
               + entry->property("DaftarBarang").toString();
    return u"Approve Transaksi "_s + entry->text();
}

void ApprovalInbox::decide(QAction *entry)
{
    if (!Dmodul)
        return;
    // These kinds need their password for every decision, so what an earlier one left is dropped
    // first. CN and TN are not in the list: once given, they hold as long as this inbox exists.
    for (const QString &code : {u"JT"_s, u"PL"_s, u"BE"_s, u"JE"_s, u"MG"_s, u"HP"_s})
        m_passwordGiven.remove(code);
    const QString kind = entry->property("JenisTrans").toString();
    const Kind *known = nullptr;
    for (const Kind &k : kKinds)
        if (kind == QLatin1StringView(k.code))
            known = &k;
    if (!known) {
        ui::Dialogs::error(u"Error hubungi QUENBAR!"_s);
        return;
    }
    // Stays empty unless the dialog was just passed for JT or PL; an approval writes it to
    // KeteranganApprove in either case.
    QString note;
    if (!m_passwordGiven.contains(kind)) {
        TFPasswordNotaLimit dialog;
        dialog.setMode(known->mode, entry->property("LevelApproval").toString());
        dialog.showModal();
        if (dialog.Hasil() == u"Y") {
            m_passwordGiven.insert(kind);
            if (kind == u"JT" || kind == u"PL")
                note = dialog.Keterangan();
        }
    }
    // Leaving the dialog with any result but "Y" ends here, and the row stays pending.
    if (!m_passwordGiven.contains(kind))
        return;
    // Answering no is a decision too: it writes 'Denied' and does not leave the request pending.
    // That statement does not touch KeteranganApprove, which is why the note is bound in the
    // approving branch only.
    const bool approve = ui::Dialogs::confirm(question(entry));
    db::Query q(Dmodul->dbMydac);
    if (approve) {
        q.setSql(u"UPDATE tr_approval SET ApprovalStatus = 'Approved', KeteranganApprove = :Keterangan,"
                 " UserIDAdmin = :Admin, TglTurun = :Turun WHERE UID = :UID"_s);
        q.bind(u"Keterangan"_s, note);
    } else {
        q.setSql(u"UPDATE tr_approval SET ApprovalStatus = 'Denied', UserIDAdmin = :Admin, TglTurun = :Turun"
                 " WHERE UID = :UID"_s);
    }
    q.bind(u"Admin"_s, Dmodul->UserId);
    q.bind(u"Turun"_s, ui::Clock::now());
    q.bind(u"UID"_s, entry->property("UID"));
    q.exec();
}

ApprovalInbox *attachApprovalInbox(TFUtama &main)
{
    // The main window owns the inbox as its parent and also holds the two callbacks, which capture
    // the bare pointer.
    auto *inbox = new ApprovalInbox(*main.pm1, main.statusPanel(4), &main);
    main.approvalPoll = [inbox] { inbox->poll(); };
    main.approvalPending = [inbox] { return inbox->pending(); };
    return inbox;
}

} // namespace app

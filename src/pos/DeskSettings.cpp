/*
 * Gathers what a sale's save needs besides the sale itself: readJournalAccounts() reads the
 * account codes from the settings table, and deskSettings() packs them with the switches and the
 * logged-in user. app::Dmodul must exist before deskSettings() is called.
 */
#include "pos/DeskSettings.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/SetupTable.h"

using namespace Qt::StringLiterals;

namespace pos {

JournalAccounts readJournalAccounts(const app::SetupTable &setup)
{
    const QString group = u"AutoJurnal"_s;
    JournalAccounts a;
    a.hpp = setup.text(group, u"Hpp"_s);
    a.kas = setup.text(group, u"Kas"_s);
    a.pendapatanDiskon = setup.text(group, u"PendapatanDiskon"_s);
    a.persediaanBarang = setup.text(group, u"PersediaanBarang"_s);
    a.pendapatanPenjualan = setup.text(group, u"PendapatanPenjualan"_s);
    // The account of service lines.
    a.pendapatanLain = setup.text(group, u"PendapatanLain"_s);
    return a;
}

SaleSettings deskSettings(bool editMode, const QString &heldSale, const JournalAccounts &accounts)
{
    const auto &main = app::mainFields();
    SaleSettings s;
    s.editMode = editMode;
    s.autojurnal = app::isOn(main.autojurnal);
    // The day journal depends on the general switch: with autojurnal off it stays off, even when
    // AutojurnalSwalayan is on.
    s.dayJournal = s.autojurnal && app::isOn(main.AutojurnalSwalayan);
    s.stockMinus = app::isOn(main.JualStockMinus);
    s.peringatanStock = app::isOn(main.PeringatanStock);
    s.userId = app::Dmodul->UserId;
    s.userName = app::Dmodul->UserName;
    s.heldSale = heldSale;
    s.accounts = accounts;
    return s;
}

} // namespace pos

#pragma once

// The main menu as data: every item of the main window's menu with its
// component name, caption, parent, right name and action, and the launcher
// bar's headers and buttons with the items they call. MainMenu builds the
// widgets from these tables; the level editor and the tmenu catalogue use
// the same right names.

#include <QString>

#include <span>

namespace app {
struct MainFields;
}

namespace app::menu {

enum class Kind : unsigned char {
    Submenu,
    Separator,
    Child,   // an MDI child through the form registry
    Modal,   // a modal form through the form registry
    Direct,  // a handler of the main window, named in `handler`
    Nothing, // the item exists and does nothing
};

// Who sees an item once a user has logged in.
enum class Rule : unsigned char {
    Right,                 // the holders of its right name
    Hidden,                // nobody: no right and no rule shows it
    SuperUserLevel01,      // no right: SuperUser "Y" with HakAkses "01"
    UserNamePajak,         // no right: the user name is exactly "pajak" (with at least one granted row)
    UserIdAdmin,           // no right: the user id in lower case is "admin" (with at least one granted row)
    EveryLogin,            // no right: every logged-in user
    RightExceptAdmPeny,    // the right, but never the user whose id is the setting AdmPeny (both in lower case)
    RightPindahTransaksi,  // the right, and only the user ids of kPindahTransaksiUsers (exact case)
};

enum class Brand : unsigned char {
    None,
    Child,            // BrandChildForm with the hide flag "Ya": Image1 is hidden
    ChildKeepsImage1, // BrandChildForm with an empty hide flag
    Report,           // BrandReportForm with the hide flag "Ya" (modal forms)
};

// A form-mode field of the main window and the text it gets before the form opens.
struct Mode {
    const char *field = nullptr;
    const char *value = nullptr;
};

struct Item {
    const char *name = nullptr;    // component name; the QAction's objectName
    const char *parent = nullptr;  // component name of the submenu holding it; null on the menu bar
    const char *caption = nullptr;
    Kind kind = Kind::Nothing;
    // The right name when it is not the component name in lower case; "" for none.
    const char *rightOverride = nullptr;
    Rule rule = Rule::Right;
    const char *form = nullptr; // form class of Child and Modal items
    Mode modes[2] = {};
    Brand brand = Brand::None;
    bool ownerless = false;            // Modal: created without the main window as owner
    const char *formCaption = nullptr; // Modal: caption set before showing
    const char *titleLabel = nullptr;  // Modal: text of the form's title label LblForm
    const char *handler = nullptr;     // Direct
    const char *shortcut = nullptr;
    bool checkable = false;
    // Modal: before showing, the grid GridLap loses its column HargaAvg when
    // HiddenHrgBeli is "Y" and the user is not a super user.
    bool hidesHargaAvg = false;
    // Left out of the system on purpose: the item stays disabled whatever is registered.
    bool leftOut = false;

    constexpr Item right(const char *r) const { Item i = *this; i.rightOverride = r; return i; }
    constexpr Item shownBy(Rule r) const
    {
        Item i = *this;
        i.rule = r;
        if (r != Rule::Right && r != Rule::RightExceptAdmPeny && r != Rule::RightPindahTransaksi)
            i.rightOverride = "";
        return i;
    }
    constexpr Item mode(const char *field, const char *value) const
    {
        Item i = *this;
        (i.modes[0].field ? i.modes[1] : i.modes[0]) = Mode{field, value};
        return i;
    }
    constexpr Item branded() const { Item i = *this; i.brand = Brand::Child; return i; }
    constexpr Item brandedKeepsImage1() const { Item i = *this; i.brand = Brand::ChildKeepsImage1; return i; }
    constexpr Item brandedAsReport() const { Item i = *this; i.brand = Brand::Report; return i; }
    constexpr Item withoutOwner() const { Item i = *this; i.ownerless = true; return i; }
    constexpr Item titled(const char *both) const { return titled(both, both); }
    constexpr Item titled(const char *formTitle, const char *label) const
    {
        Item i = *this;
        i.formCaption = formTitle;
        i.titleLabel = label;
        return i;
    }
    constexpr Item key(const char *k) const { Item i = *this; i.shortcut = k; return i; }
    constexpr Item checked() const { Item i = *this; i.checkable = true; return i; }
    constexpr Item hidingHargaAvg() const { Item i = *this; i.hidesHargaAvg = true; return i; }
    constexpr Item notBuilt() const { Item i = *this; i.leftOut = true; return i; }
};

struct LauncherHeader {
    const char *caption;
};

struct LauncherButton {
    int header;
    const char *caption;
    const char *item;  // the menu item whose visibility it shares and whose action it runs; null for none
    bool acts = true;  // false: shown with its item but does nothing
};

// Log In, Log Out and Keluar: the launcher buttons that locking never hides.
inline constexpr const char *kAlwaysShownButtons[] = {"LogIn1", "LogOut1", "Keluar1"};
// What the locked menu shows.
inline constexpr const char *kLockedMenuItems[] = {"File1", "LogIn1", "LogOut1", "OutLook1", "Keluar1"};
// Launcher headers that locking hides and nothing shows again.
inline constexpr int kHeadersHiddenWhenLocked[] = {2, 3};

// User ids that may see Proses > Proses Pindah Transaksi (with its right).
// The second is deployment data: the id of the branch's operator for moving
// transactions between databases.
inline constexpr const char *kPindahTransaksiUser1 = "PROSES";
inline constexpr const char *kPindahTransaksiUser2 = "trx";

// In menu order: each submenu before its items.
std::span<const Item> items();
std::span<const LauncherHeader> launcherHeaders();
// Grouped by header, in order within each header.
std::span<const LauncherButton> launcherButtons();

const Item *findItem(const QString &name);
// The right that shows the item; empty when none does.
QString rightName(const Item &item);
// "Pembelian > Pembelian > Pembuatan".
QString captionPath(const Item &item, const QString &separator = QStringLiteral(" > "));
// The item's description in the catalogue tmenu (at most 50 characters): its
// caption path, joined tighter when the path would be too long.
QString catalogueDescription(const Item &item);
// The component name a form class gets: the class name without its leading "T".
QString formComponentName(const QString &formClass);

// The main window's form-mode field of that name, or null.
QString *modeField(MainFields &fields, const QString &name);

} // namespace app::menu

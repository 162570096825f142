/*
 * Hands three form classes to the form registry, each paired with its own class name as text.
 */
#include "admin/Register.h"

#include "admin/Konfigurasi.h"
#include "admin/KonfigurasiProduk.h"
#include "admin/MasterFaktur.h"
#include "app/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace admin {

void registerCompanyForms()
{
    // The compiler does not check that string and class agree, so rename both together.
    app::FormRegistry::addChild<TFKonfigurasi>(u"TFKonfigurasi"_s);
    app::FormRegistry::addChild<TFKonfigurasiProduk>(u"TFKonfigurasiProduk"_s);
    app::FormRegistry::addChild<TFMasterFaktur>(u"TFMasterFaktur"_s);
}

} // namespace admin

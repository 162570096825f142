/*
 * Supplies ListTemplate with the statement, columns and result fields for choosing a user from
 * tuser. The level description comes from a subquery limited to one row, because tuserlevel can
 * hold many rows per level and a scalar subquery may return only one.
 */
#include "admin/ListUser.h"

using namespace Qt::StringLiterals;

namespace admin {

namespace {

// The stored passwords stay on the server: the list reads only what it shows.
const masterdata::PickListDescription kUser{
    .objectName = u"FlistUser"_s,
    .caption = u"List User"_s,
    .columns = {{u"UserId"_s, u"User Id"_s, 10},
                {u"UserName"_s, u"Nama User"_s, 25},
                {u"HakAkses"_s, u"Level User"_s, 6},
                {u"ket_level"_s, u"Ket Level"_s, 20},
                {u"IpLogin"_s, u"Ip Login"_s, 15},
                {u"SuperUser"_s, u"Administrator"_s, 6}},
    .statement = u"select a.UserId,a.UserName,a.HakAkses,a.IpLogin,a.SuperUser,"
                 u"(select distinct ket_level from tuserlevel where userlevel_id=a.hakakses LIMIT 0,1) as ket_level"
                 u" from tuser a"_s,
    .orderColumn = u"UserId"_s,
    .results = {u"UserId"_s, u"UserName"_s},
};

} // namespace

TFlistUser::TFlistUser(QWidget *parent) : ListTemplate(parent, kUser)
{
    // Same order as .results in kUser: id, then name.
    bindResults({&UserId, &UserName});
}

} // namespace admin

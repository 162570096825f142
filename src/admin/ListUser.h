#pragma once

// The user pick list: typing positions the grid on the first user whose
// search column (the user id at first) begins with the text.

#include "masterdata/ListTemplate.h"

namespace admin {

class TFlistUser : public masterdata::ListTemplate {
    Q_OBJECT
public:
    explicit TFlistUser(QWidget *parent = nullptr);

    // Results; UserId is empty when nothing was chosen.
    QString UserId;
    QString UserName;
};

} // namespace admin

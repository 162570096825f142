#pragma once

// The savings-product pick list of the product configuration: code and name
// of every product.

#include "masterdata/ListTemplate.h"

namespace admin {

class TFlistProduk : public masterdata::ListTemplate {
    Q_OBJECT
public:
    explicit TFlistProduk(QWidget *parent = nullptr);

    // Results; produk_id is empty when nothing was chosen.
    QString produk_id;
    QString nama;
};

} // namespace admin

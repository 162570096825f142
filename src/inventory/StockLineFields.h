#pragma once

// The fields of a stock document's lines grid that the damaged goods, the
// warehouse transfer and the stock correction forms share, by name.

#include <QString>

namespace inventory {

inline const QString kItemDet = QStringLiteral("ItemDet");
inline const QString kKodeBrg = QStringLiteral("KodeBrg");
inline const QString kNamaBrg = QStringLiteral("NamaBrg");
inline const QString kKodeGdAsal = QStringLiteral("KodeGdAsal");
inline const QString kJumlah = QStringLiteral("Jumlah");
inline const QString kSatuan = QStringLiteral("Satuan");
inline const QString kKonv = QStringLiteral("Konv");
inline const QString kHarga = QStringLiteral("Harga");

} // namespace inventory

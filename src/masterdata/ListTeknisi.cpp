#include "masterdata/ListTeknisi.h"

#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include <QLineEdit>

namespace masterdata {

TFlistTeknisi::TFlistTeknisi(QWidget *parent)
    : ListTemplate(parent, QStringLiteral("FlistTeknisi"), QStringLiteral("List Teknisi"))
{
    setOrderColumns({QStringLiteral("subgroups"), QStringLiteral("nilaichar")});
    Gridlist->setColumns({
        {QStringLiteral("subgroups"), QStringLiteral("KODE TEKNISI"), 12},
        {QStringLiteral("nilaichar"), QStringLiteral("NAMA TEKNISI"), 40},
    });
    Gridlist->setDataset(QList.get());
    useIncrementalSearch();
}

TFlistTeknisi::~TFlistTeknisi() = default;

void TFlistTeknisi::FormShow()
{
    QList->setSql(QStringLiteral("SELECT SubGroups AS subgroups, NilaiChar AS nilaichar FROM tm_setupall "
                                 "WHERE Groups = 'Teknisi' ORDER BY ")
                  + orderClause(QStringLiteral("subgroups"), false));
    openList();
    setIncrementalState(QStringLiteral("subgroups"), QStringLiteral("nilaichar"));
    dbcari->setFocus();
}

void TFlistTeknisi::takeChoice()
{
    KodeTeknisi = rowText(QStringLiteral("subgroups"));
    NamaTeknisi = rowText(QStringLiteral("nilaichar"));
}

void TFlistTeknisi::clearResultCode()
{
    KodeTeknisi.clear();
}

} // namespace masterdata

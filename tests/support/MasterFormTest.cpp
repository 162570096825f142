#include "support/MasterFormTest.h"

#include "platform/ui/Form.h"

#include <utility>

namespace testsupport {

MasterFormTest::MasterFormTest(QString prefix) : m_prefix(std::move(prefix)) {}

void MasterFormTest::SetUp()
{
    FormTest::SetUp();
    branch = &branchDatabase(m_prefix);
    prepareBranch();
    session = std::make_unique<AppSession>(branch->params());
}

void MasterFormTest::TearDown()
{
    for (ui::MdiForm *form : host().forms())
        form->closeForm();
    settle();
    session.reset();
    FormTest::TearDown();
}

QString MasterFormTest::value(const QString &sql, const QVariantMap &bound)
{
    return scalar(*branch, sql, bound);
}

} // namespace testsupport

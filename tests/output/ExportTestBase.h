#pragma once

// The fixture of the Excel exporter tests: workbooks are written into a
// temporary folder of the test's own, and what the exporter opened for the
// user is read back.

#include "platform/xlsx/Reader.h"

#include "support/FormTest.h"

#include <QFile>
#include <QTemporaryDir>

class ExportTestBase : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        m_previousTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_folder.path()));
    }

    void TearDown() override
    {
        if (m_previousTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_previousTmp);
        FormTest::TearDown();
    }

    // Runs the export and reads back the workbook it opened for the user.
    template <class Exporter>
    xlsx::SheetData exported(Exporter &exporter)
    {
        exporter.Execute();
        return opened();
    }

    xlsx::SheetData opened()
    {
        if (openedFiles().isEmpty()) {
            ADD_FAILURE() << "no workbook was opened";
            return {};
        }
        return xlsx::Reader(openedFiles().last()).sheet(0);
    }

    QTemporaryDir m_folder;
    QByteArray m_previousTmp;
};

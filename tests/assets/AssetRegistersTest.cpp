// The asset registers against the server, written through their row write:
// the vehicle's shown BPKB state, the lock, the key refusals, the search
// column, the change list's print entries and the asset reports' filters
// with each asset's latest change.

#include "assets/AssetRegisters.h"
#include "assets/AssetReportForms.h"

#include "AssetsFixture.h"

#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace assets;

namespace {

class AssetRegistersTest : public assetstest::AssetsTest {
protected:
    AssetRegistersTest() : AssetsTest(u"asetreg"_s) {}

    void SetUp() override
    {
        AssetsTest::SetUp();
        branch->exec(u"DELETE FROM tm_aset_dokumen; DELETE FROM tr_perubahan_aset; DELETE FROM tm_aset_kendaraan;"
                     " DELETE FROM tm_aset_umum"_s);
    }

    void write(RegisterKind kind, const QVariantMap &row, const QString &stored = {})
    {
        const RegisterWrite w = writeRegisterRow(conn(), kind, stored, row);
        EXPECT_TRUE(w.written) << w.refusal.toStdString();
    }

    // A change written outside the program.
    void change(const QString &no, const QString &kind, const QString &key, const QString &column, const QString &value)
    {
        db::Query q(conn(), u"INSERT INTO tr_perubahan_aset (NoPerubahan, JenisAset, KodeAset, WaktuEntry, "_s + column
                                + u") VALUES (:no, :kind, :key, '2025-03-01 10:00', :v)"_s);
        q.bind(u"no"_s, no);
        q.bind(u"kind"_s, kind);
        q.bind(u"key"_s, key);
        q.bind(u"v"_s, value);
        q.exec();
    }
};

TEST_F(AssetRegistersTest, TheVehicleShowsItsDocumentsElseItsLatestChangesElseItsOwnBpkbState)
{
    for (const char *code : {"V1", "V2", "V3"})
        write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, QString::fromLatin1(code)}, {u"StatusBPKB"_s, u"BelumDiterima"_s}});
    write(RegisterKind::Dokumen, {{u"KodeDokumen"_s, u"D1"_s}, {u"KodeAset"_s, u"V1"_s}, {u"StatusAset"_s, u"Tersimpan"_s}});
    change(u"9"_s, u"Kendaraan"_s, u"V1"_s, u"StatusBPKB"_s, u"SudahDiserahkan"_s);
    change(u"8"_s, u"Kendaraan"_s, u"V2"_s, u"StatusBPKB"_s, u"SudahDiterima"_s);
    change(u"10"_s, u"Kendaraan"_s, u"V2"_s, u"StatusBPKB"_s, u"SudahDiserahkan"_s);   // "10" follows "8"
    EXPECT_EQ(statementRows(registerStatement(RegisterKind::Kendaraan), {u"KodeKendaraan"_s, u"StatusBPKB"_s}),
              (QStringList{u"V1 Tersimpan"_s, u"V2 SudahDiserahkan"_s, u"V3 BelumDiterima"_s}));
}

TEST_F(AssetRegistersTest, TheLockBlocksUnlockingAndDeletingOnly)
{
    write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, u"V1"_s}, {u"NamaKendaraan"_s, u"Pick Up"_s}, {u"Posted"_s, kLocked}});
    const RegisterWrite unlock =
        writeRegisterRow(conn(), RegisterKind::Kendaraan, u"V1"_s, {{u"KodeKendaraan"_s, u"V1"_s}, {u"Posted"_s, u"Tidak"_s}});
    EXPECT_EQ(unlock.refusal, u"Data sudah terkunci dan tidak bisa diubah"_s);
    EXPECT_EQ(storedPosted(conn(), RegisterKind::Kendaraan, u"V1"_s), kLocked);
    write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, u"V1"_s}, {u"Merk"_s, u"Suzuki"_s}, {u"Posted"_s, kLocked}}, u"V1"_s);
    EXPECT_EQ(value(u"SELECT Merk FROM tm_aset_kendaraan WHERE KodeKendaraan = 'V1'"_s), u"Suzuki"_s);
    bool asked = false;
    const RegisterDelete refused = deleteRegisterRow(conn(), RegisterKind::Kendaraan, u"V1"_s, [&](const QString &) {
        asked = true;
        return true;
    });
    EXPECT_EQ(refused.refusal, u"Data sudah terkunci!, proses hapus dibatalkan"_s);
    EXPECT_FALSE(asked);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_aset_kendaraan"_s), u"1"_s);

    write(RegisterKind::Umum, {{u"KodeAset"_s, u"A1"_s}, {u"NamaAset"_s, u"Ruko"_s}});
    QString question;
    EXPECT_TRUE(deleteRegisterRow(conn(), RegisterKind::Umum, u"A1"_s, [&](const QString &q) {
                    question = q;
                    return true;
                }).deleted);
    EXPECT_EQ(question, u"Hapus Aset A1 : Ruko?"_s);
}

TEST_F(AssetRegistersTest, ABlankKeyIsRefused)
{
    const struct {
        RegisterKind kind;
        const char *key, *refusal;
    } cases[] = {
        {RegisterKind::Umum, "  ", "KodeAset wajib diisi!"},
        {RegisterKind::Kendaraan, "", "KodeKendaraan wajib diisi!"},
        {RegisterKind::Dokumen, " ", "KodeDokumen wajib diisi!"},
    };
    for (const auto &c : cases) {
        const RegisterSpec &s = registerSpec(c.kind);
        const RegisterWrite w = writeRegisterRow(conn(), c.kind, {}, {{s.key, QString::fromLatin1(c.key)}, {s.nameColumn, u"x"_s}});
        EXPECT_EQ(w.refusal, QString::fromLatin1(c.refusal));
        EXPECT_FALSE(w.written);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + s.table), u"0"_s);
    }
}

TEST_F(AssetRegistersTest, TheSearchColumnIsTheRegistersOwn)
{
    const struct {
        RegisterKind kind;
        const char *clicked, *searched;
    } cases[] = {
        {RegisterKind::Umum, "", "NoDokumen"},         {RegisterKind::Kendaraan, "", "NoPol"},
        {RegisterKind::Dokumen, "", "KodeDokumen"},    {RegisterKind::Kendaraan, "merk", "Merk"},
        {RegisterKind::Kendaraan, "NoPol; DROP", "NoPol"}, {RegisterKind::Umum, "NoPol", "NoDokumen"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(registerSearchColumn(c.kind, QString::fromLatin1(c.clicked)), QString::fromLatin1(c.searched)) << c.clicked;

    write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, u"V1"_s}, {u"NoPol"_s, u"H 8123 QA"_s}});
    write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, u"V2"_s}, {u"NoPol"_s, u"H 8%'1"_s}});
    const struct {
        const char *text;
        QStringList found;
    } searches[] = {{"8123", {u"V1"_s}}, {"8%", {u"V2"_s}}, {"'", {u"V2"_s}}, {"", {u"V1"_s, u"V2"_s}}};
    for (const auto &s : searches)
        EXPECT_EQ(statementRows(registerStatement(RegisterKind::Kendaraan, {}, QString::fromLatin1(s.text)), {u"KodeKendaraan"_s}),
                  s.found)
            << s.text;
    EXPECT_EQ(changePrintEntries(u"Kendaraan"_s), (QStringList{u"Kendaraan"_s, u"BPKB"_s}));
    EXPECT_EQ(changePrintLayout(u"Sertifikat"_s), QString());
}

TEST_F(AssetRegistersTest, TheAssetReportsFilterTheRegistersOwnValuesAndCarryTheLatestChange)
{
    write(RegisterKind::Umum, {{u"KodeAset"_s, u"A1"_s}, {u"NamaPenerima"_s, u"Budi"_s}, {u"TglLunas"_s, QDate(2025, 3, 31)}});
    write(RegisterKind::Umum, {{u"KodeAset"_s, u"A2"_s}, {u"NamaPenerima"_s, u"Budi"_s}, {u"NamaPemberi"_s, u"Andi"_s},
                               {u"TglLunas"_s, QDate(2025, 4, 1)}});
    write(RegisterKind::Umum, {{u"KodeAset"_s, u"A3"_s}, {u"NamaPenerima"_s, u"Citra"_s}});
    change(u"9"_s, u"Umum"_s, u"A1"_s, u"NamaPenerima"_s, u"Dedi"_s);
    change(u"10"_s, u"Umum"_s, u"A1"_s, u"NamaPenerima"_s, u"Eka"_s);
    const struct {
        const char *penerima, *pemberi;
        QDate lunas;
        QStringList rows;
    } cases[] = {
        {"", "", {}, {u"A1 Budi Eka"_s, u"A2 Budi Budi"_s, u"A3 Citra Citra"_s}},
        {"Budi", "", {}, {u"A1 Budi Eka"_s, u"A2 Budi Budi"_s}},
        {"Budi", "Andi", {}, {u"A2 Budi Budi"_s}},
        {"", "", {2025, 3, 31}, {u"A1 Budi Eka"_s}},   // paid off on the very day
        {"Eka", "", {}, {}},                            // the register's own value
    };
    for (const auto &c : cases) {
        AsetFilter f;
        f.Penerima = QString::fromLatin1(c.penerima);
        f.Pemberi = QString::fromLatin1(c.pemberi);
        f.TglLunas = c.lunas;
        EXPECT_EQ(statementRows(asetReportStatement(RegisterKind::Umum, f), {u"KodeAset"_s, u"NamaPenerima"_s, u"NamaPenerima_1"_s}),
                  c.rows)
            << c.penerima << '/' << c.pemberi;
    }
}

TEST_F(AssetRegistersTest, TheGeneralAssetReportDisplaysItsFilteredRows)
{
    write(RegisterKind::Umum, {{u"KodeAset"_s, u"A1"_s}, {u"NamaPenerima"_s, u"Budi"_s}, {u"TglLunas"_s, QDate(2025, 3, 31)}});
    write(RegisterKind::Umum, {{u"KodeAset"_s, u"A2"_s}, {u"NamaPenerima"_s, u"Budi"_s}, {u"TglLunas"_s, QDate(2025, 4, 1)}});
    auto &report = open<TfLapAsetUmum>();
    const auto codes = [&] {
        QStringList out;
        const int c = report.GridLap->model()->columnOf(u"KodeAset"_s);
        for (int r = 0; r < report.GridLap->model()->rowCount(); ++r)
            out << report.GridLap->model()->index(r, c).data().toString();
        return out;
    };
    click(u"btnDisplay"_s);
    EXPECT_EQ(codes(), (QStringList{u"A1"_s, u"A2"_s}));
    report.cbPenerima->setEditText(u"Budi"_s);
    report.dtTglLunas->setValue({2025, 3, 31});
    click(u"btnDisplay"_s);
    EXPECT_EQ(codes(), QStringList{u"A1"_s});
    report.cbPenerima->setEditText(u"%"_s);
    click(u"btnDisplay"_s);
    EXPECT_TRUE(codes().isEmpty());
}

} // namespace

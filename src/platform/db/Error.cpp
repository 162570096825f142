/*
 * Turns failures of the database connection into errors with a text for the user, and sorts error
 * numbers. The makers differ in the sentence they compose and the code they choose; all end in the
 * one constructor, which hands only the message to the base class and keeps the statement apart.
 * That chosen code matters later, since isConnectionLost judges by it alone.
 */
#include "platform/db/Error.h"

namespace db {

Error::Error(int code, const QString &message, const QString &sqlState, const QString &statement)
    : platform::Error(message)
    , m_code(code)
    , m_sqlState(sqlState)
    , m_statement(statement)
{
}

// A server that could not be reached (2003) gives false: no session existed that could be lost.
// NotConnected gives false as well.
bool Error::isConnectionLost() const
{
    switch (m_code) {
    case 2006: // CR_SERVER_GONE_ERROR
    case 2013: // CR_SERVER_LOST
    case 2055: // CR_SERVER_LOST_EXTENDED
    case 1927: // ER_CONNECTION_KILLED
    case 4031: // ER_CLIENT_INTERACTION_TIMEOUT
    case TransactionLost:
    case CommitUnknown:
    case NoAnswer:
        return true;
    default:
        return false;
    }
}

namespace {

// The leading space belongs to the note, so callers join it without one: 2006 gives " (kode
// 2006)", while zero or less gives nothing and the sentence reads on unbroken.
QString codeNote(int clientCode)
{
    return clientCode > 0 ? QStringLiteral(" (kode %1)").arg(clientCode) : QString();
}

} // namespace

Error Error::connectFailed(int clientCode, const QString &where, const QString &sqlState)
{
    // Both values go into one arg call, which fills the places in a single pass; a percent sign
    // inside `where` is then not taken for a place of its own.
    return Error(clientCode,
                 QStringLiteral("Server database %1 tidak dapat dihubungi%2. Tidak ada data yang disimpan; periksa "
                                "jaringan dan server database, lalu coba lagi.")
                     .arg(where, codeNote(clientCode)),
                 sqlState);
}

Error Error::loginRefused(int serverCode, const QString &user, const QString &sqlState)
{
    return Error(serverCode,
                 QStringLiteral("Server database menolak login akun %1%2: password salah atau akun tidak diizinkan "
                                "masuk dari komputer ini. Tidak ada data yang disimpan.")
                     .arg(user, codeNote(serverCode)),
                 sqlState);
}

Error Error::readOnlyServer(int serverCode, const QString &where, const QString &sqlState, const QString &statement)
{
    return Error(serverCode,
                 QStringLiteral("Server database %1 hanya bisa dibaca (read-only, server cadangan): data tidak dapat "
                                "disimpan di server ini, tidak ada yang tersimpan. Simpan dari server utama ..!")
                     .arg(where),
                 sqlState, statement);
}

// The word is looked for anywhere in the text, so a message naming --super-read-only matches too.
bool Error::isReadOnlyRefusal(int serverCode, const QString &serverMessage)
{
    // ER_OPTION_PREVENTS_STATEMENT, which other options (secure_file_priv)
    // give as well
    return serverCode == 1290 && serverMessage.contains(QStringLiteral("read-only"), Qt::CaseInsensitive);
}

Error Error::connectionLost(int clientCode, bool gaveUp, const QString &statement)
{
    const QString what = gaveUp ? QStringLiteral("Server database tidak menjawab dan program berhenti menunggu")
                                : QStringLiteral("Koneksi ke server database terputus") + codeNote(clientCode);
    // After giving up, the client's number is dropped from code() and text alike.
    return Error(gaveUp ? NoAnswer : clientCode,
                 what + QStringLiteral(". Belum dapat dipastikan apakah perintah terakhir sudah dijalankan server; "
                                       "periksa datanya sebelum mengulang."),
                 QString(), statement);
}

Error Error::transactionLost(int clientCode, bool gaveUp, const QString &statement)
{
    const QString what = gaveUp ? QStringLiteral("Server database tidak menjawab dan program berhenti menunggu")
                                : QStringLiteral("Koneksi ke server database terputus di tengah transaksi")
                                      + codeNote(clientCode);
    // The code is the same for both causes; the client's number survives only in the text, and
    // only for a dropped connection: 2013 gives code 9002 and "(kode 2013)".
    return Error(TransactionLost,
                 what + QStringLiteral(". Transaksi dibatalkan, data belum tersimpan; simpan ulang data Anda."),
                 QString(), statement);
}

} // namespace db

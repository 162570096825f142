#pragma once

class QString;

namespace wholesale {

// Registers the sales-office (wholesale) forms with the menu (app::FormRegistry); the
// program calls it once at start-up.
void registerForms();

// Shows a customer's receivables card for one division, already displayed;
// the program hands it to the approval report, whose double click opens it.
void openReceivablesCard(const QString &kodeCust, const QString &divisi, const QString &namaCust);

} // namespace wholesale

#pragma once

// The administration forms: user levels and their menu rights, users and the
// password change, the audit log, the settings table, the company row, the
// savings products, the tax-invoice number ranges, backup and restore, and
// the approval reports.

namespace admin {

// Registers every administration form with the menu (app::FormRegistry); the
// program calls it once at start-up.
void registerForms();

// The groups registerForms() is made of, one per source file.
void registerUserForms();     // UserForms.cpp: levels, users, password change
void registerSettingsForms(); // SettingsForms.cpp: audit log, settings table
void registerBackupForms();   // BackupForms.cpp: backup and restore of the branch database
void registerCompanyForms();  // CompanyForms.cpp: company row, savings products, tax-invoice ranges
void registerImportForms();   // ImportForms.cpp: the File menu's export of the items' minimum prices
void registerApprovalReportForms(); // ApprovalReports.cpp: the approval reports

} // namespace admin

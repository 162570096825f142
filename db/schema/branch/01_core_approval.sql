SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Approval requests: a form raises one row and polls it; an administrator
-- decides it in the main window's inbox. The privilege columns say "Ya" or
-- "Tidak" (empty reads as "Tidak"). PiutangSebelum/PiutangSesudah are read by
-- the receivables approval report and written by nothing in the program.
-- ApprovalStatus holds nine characters: "Cancelled" must read back whole, or
-- the requester's poll would take a cancelled request for a pending one.
CREATE TABLE IF NOT EXISTS tr_approval (
  UID                  VARCHAR(36)   NOT NULL,
  JenisTrans           VARCHAR(2)    NULL,
  ApprovalStatus       VARCHAR(9)    NULL DEFAULT 'Pending',
  TglNaik              DATETIME      NULL DEFAULT CURRENT_TIMESTAMP,
  TglTurun             DATETIME      NULL,
  UserIDKasir          VARCHAR(10)   NULL,
  UserIDAdmin          VARCHAR(10)   NULL,
  LevelApproval        VARCHAR(9)    NULL,
  IP                   VARCHAR(45)   NULL,
  Divisi               VARCHAR(50)   NULL,
  KodeCust             VARCHAR(20)   NULL,
  NamaCust             VARCHAR(100)  NULL,
  KodeSupp             VARCHAR(20)   NULL,
  NamaSupp             VARCHAR(100)  NULL,
  KodeBrg              LONGTEXT      NULL,
  NamaBrg              VARCHAR(100)  NULL,
  NilaiJual            DECIMAL(19,4) NULL DEFAULT 0,
  NoTransaksi          VARCHAR(20)   NULL,
  KeteranganApprove    VARCHAR(600)  NULL,
  HapusSatuNota        VARCHAR(5)    NULL,
  HapusBrg             VARCHAR(5)    NULL,
  UbahTanggalTransaksi VARCHAR(5)    NULL,
  UbahTanggalJT        VARCHAR(5)    NULL,
  UbahKodeBrg          VARCHAR(5)    NULL,
  UbahJmlBrg           VARCHAR(5)    NULL,
  UbahHargaBrg         VARCHAR(5)    NULL,
  UbahKodeSales        VARCHAR(5)    NULL,
  PiutangSebelum       DECIMAL(19,4) NULL,
  PiutangSesudah       DECIMAL(19,4) NULL,
  PRIMARY KEY (UID),
  KEY ix_tr_approval_naik (TglNaik),
  KEY ix_tr_approval_kasir (UserIDKasir, JenisTrans, TglNaik)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

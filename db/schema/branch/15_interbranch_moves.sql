SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Older branch transfers as the receiving branch keeps them, and the moving
-- of documents to a second database.

-- A purchase made from an older transfer: TxHash is the fingerprint of the
-- transfer's content when the purchase was made, SyncID the transfer's sync
-- id then, Updater how often the reconciliation rewrote it (both written by
-- the reconciliation's "Compare ID"). isPindah: 1 while a copy of the
-- document stands in the second database.
ALTER TABLE tr_beli_m
  ADD COLUMN IF NOT EXISTS TxHash VARCHAR(64) NULL,
  ADD COLUMN IF NOT EXISTS Updater INT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS isPindah INT NULL DEFAULT 0;
ALTER TABLE tr_jual_m ADD COLUMN IF NOT EXISTS isPindah INT NULL DEFAULT 0;
ALTER TABLE tr_bayarbeli_m ADD COLUMN IF NOT EXISTS isPindah INT NULL DEFAULT 0;
ALTER TABLE tr_bayarjual_m ADD COLUMN IF NOT EXISTS isPindah INT NULL DEFAULT 0;
ALTER TABLE tr_scrbayarjual ADD COLUMN IF NOT EXISTS isPindah INT NULL DEFAULT 0;

-- The transfer lines as this branch received them, the fingerprint of each
-- transfer and its sync ids: kept up to date outside the program (the sync
-- of the branches), read by the reconciliation of purchases.
CREATE TABLE IF NOT EXISTS tr_mutasi_d (
  UID     VARCHAR(36)   NOT NULL,
  NoTrans VARCHAR(20)   NULL,
  NoItem  INT           NOT NULL,
  KodeBrg VARCHAR(20)   NULL,
  NamaBrg VARCHAR(100)  NULL,
  Harga   DECIMAL(19,4) NULL DEFAULT 0,
  Jml     DOUBLE        NULL DEFAULT 0,
  Satuan  VARCHAR(10)   NULL,
  Konv    DOUBLE        NULL DEFAULT 1,
  Total   DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (UID, NoItem)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tb_rekonsiliasi (
  UID    VARCHAR(36) NOT NULL,
  TxHash VARCHAR(64) NULL,
  PRIMARY KEY (UID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tb_sync_mutasi (
  UID    VARCHAR(36) NOT NULL,
  SyncID BIGINT      NOT NULL,
  PRIMARY KEY (UID, SyncID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Tax batches (Proses > Proses Pajak): which purchases, purchase returns,
-- supplier payments, invoices, sales returns and customer payments of a
-- division take part in a tax processing run. Written only by that form.
CREATE TABLE IF NOT EXISTS tr_prosespajak_m (
  NoProses     VARCHAR(20) NOT NULL,
  TglProses    DATE        NULL,
  Divisi       VARCHAR(20) NULL,
  StatusProses VARCHAR(15) NULL,
  Tahun        INT         NULL,
  Aktif        VARCHAR(5)  NULL,
  PRIMARY KEY (NoProses)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per document of a batch. UID is given by the database.
CREATE TABLE IF NOT EXISTS tr_prosespajak_d (
  UID          VARCHAR(36) NOT NULL DEFAULT (UUID()),
  NoProses     VARCHAR(20) NOT NULL,
  Trans        VARCHAR(2)  NOT NULL,
  TransRefAsal VARCHAR(2)  NULL,
  NoRefAsal    VARCHAR(11) NULL,
  WaktuProses  DATETIME    NULL,
  NoAsal       VARCHAR(11) NOT NULL,
  TglAsal      DATE        NULL,
  Proses       VARCHAR(5)  NOT NULL DEFAULT 'Tidak',
  Aktif        VARCHAR(5)  NULL,
  ProcessCount INT         NULL,
  PRIMARY KEY (UID),
  UNIQUE KEY ux_tr_prosespajak_d (NoProses, Trans, NoAsal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

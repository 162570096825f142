SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Purchase orders. Lines are in base units (Konv 1); the purchase lines drawn
-- from an order line name it by (NoPO, ItemPO). Diterima and SisaPO of a
-- line, and the totals and POSelesai of the order, are kept by the database;
-- the program only raises the UpdatePO counters.
CREATE TABLE IF NOT EXISTS tr_pobeli_m (
  NoPO           VARCHAR(11)   NOT NULL,
  TglPO          DATE          NULL,
  KodeSupp       VARCHAR(10)   NULL,
  PPN            DOUBLE        NULL DEFAULT 0,
  PPNRps         DECIMAL(19,4) NULL DEFAULT 0,
  SubTotal       DECIMAL(19,4) NULL DEFAULT 0,
  Nilai          DECIMAL(19,4) NULL DEFAULT 0,
  Keterangan     VARCHAR(255)  NULL,
  CabangPO       VARCHAR(50)   NULL,
  NomorPO        VARCHAR(50)   NULL,
  TglRealisasi   DATE          NULL,
  UpdatePO       INT           NULL DEFAULT 0,
  TotalPODipesan DECIMAL(19,4) NULL DEFAULT 0,
  TotalPODiterima DECIMAL(19,4) NULL DEFAULT 0,
  SisaPO         DECIMAL(19,4) NULL DEFAULT 0,
  POSelesai      VARCHAR(5)    NULL DEFAULT 'Tidak',
  PRIMARY KEY (NoPO),
  KEY ix_tr_pobeli_m_supp (KodeSupp),
  KEY ix_tr_pobeli_m_tgl (TglPO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_pobeli_d (
  NoPO       VARCHAR(11)   NOT NULL,
  ItemPO     INT           NOT NULL,
  KodeBrg    VARCHAR(20)   NULL,
  NamaBrg    VARCHAR(200)  NULL,
  Jml        DOUBLE        NULL DEFAULT 0,
  Satuan     VARCHAR(20)   NULL,
  Konv       DOUBLE        NULL DEFAULT 1,
  Harga      DECIMAL(19,4) NULL DEFAULT 0,
  Disc       DOUBLE        NULL DEFAULT 0,
  TipeDisc   VARCHAR(6)    NULL,
  DiscPersen DOUBLE        NULL DEFAULT 0,
  DiscRp     DECIMAL(19,4) NULL DEFAULT 0,
  Total      DECIMAL(19,4) NULL DEFAULT 0,
  Diterima   DOUBLE        NULL DEFAULT 0,
  SisaPO     DOUBLE        NULL DEFAULT 0,
  UpdatePO   INT           NULL DEFAULT 0,
  PRIMARY KEY (NoPO, ItemPO),
  KEY ix_tr_pobeli_d_brg (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

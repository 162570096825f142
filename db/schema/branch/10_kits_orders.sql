SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Kit sales orders: the order of a number of assembled kits and its
-- component lines. SdhTerima (kits on the header, component quantities on
-- the lines) is written by the kit sale; an order that is not cancelled
-- stores 1899-12-30 as its TglBatal.
CREATE TABLE IF NOT EXISTS tr_pojualrakitan_m (
  NoPo         VARCHAR(11)   NOT NULL,
  TglPo        DATE          NULL,
  TglBatal     DATE          NULL,
  KodeCust     VARCHAR(10)   NULL,
  KodeRakitan  VARCHAR(20)   NULL,
  JmlRakitan   INT           NULL DEFAULT 0,
  Valas        VARCHAR(10)   NULL,
  ExRate       DECIMAL(19,4) NULL DEFAULT 1,
  Keterangan   VARCHAR(100)  NULL,
  DiscRp       DECIMAL(19,4) NULL DEFAULT 0,
  Tambahan     DECIMAL(19,4) NULL DEFAULT 0,
  KetTambahan  VARCHAR(50)   NULL,
  PPN          DOUBLE        NULL DEFAULT 0,
  PPNRps       DECIMAL(19,4) NULL DEFAULT 0,
  Nilai        DECIMAL(19,4) NULL DEFAULT 0,
  SyaratByr    INT           NULL DEFAULT 0,
  KetSyaratByr VARCHAR(50)   NULL,
  SdhTerima    INT           NULL DEFAULT 0,
  PRIMARY KEY (NoPo),
  KEY ix_tr_pojualrakitan_m_cust (KodeCust),
  KEY ix_tr_pojualrakitan_m_tgl (TglPo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_pojualrakitan_d (
  NoPo       VARCHAR(11)   NOT NULL,
  ItemPo     INT           NOT NULL,
  KodeBrg    VARCHAR(20)   NULL,
  Keterangan VARCHAR(100)  NULL,
  Harga      DECIMAL(19,4) NULL DEFAULT 0,
  Disc       DOUBLE        NULL DEFAULT 0,
  Jml        DOUBLE        NULL DEFAULT 0,
  Satuan     VARCHAR(10)   NULL,
  SdhTerima  DOUBLE        NULL DEFAULT 0,
  TglFinish  DATE          NULL,
  Konv       DOUBLE        NULL DEFAULT 1,
  PRIMARY KEY (NoPo, ItemPo),
  KEY ix_tr_pojualrakitan_d_brg (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

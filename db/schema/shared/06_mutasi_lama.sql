SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The older kind of branch transfer: a wholesale invoice of the sending
-- branch copied here with its lines and items; the receiving branch takes it
-- over as a purchase and marks it "Sudah Terima" (the purchase's delete
-- marks it "Belum Terima" again).
CREATE TABLE IF NOT EXISTS tr_mutasi_m (
  UID          VARCHAR(36)   NOT NULL,
  CabangAsal   VARCHAR(20)   NULL,
  CabangTujuan VARCHAR(20)   NULL,
  NoTrans      VARCHAR(20)   NULL,
  TglMutasi    DATE          NULL,
  TglJT        DATE          NULL,
  JamEdit      DATETIME      NULL,
  Keterangan   VARCHAR(200)  NULL,
  Nilai        DECIMAL(19,4) NULL DEFAULT 0,
  Sales        VARCHAR(50)   NULL,
  Admin        VARCHAR(50)   NULL,
  Status       VARCHAR(15)   NOT NULL DEFAULT 'Belum Terima',
  PRIMARY KEY (UID),
  -- the incoming list of a branch: its transfers still to receive, by date
  KEY ix_tr_mutasi_m_tujuan (CabangTujuan, Status, TglMutasi, JamEdit)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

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

-- The items of the sent lines, so that a receiving branch can create those
-- it does not hold yet.
CREATE TABLE IF NOT EXISTS tm_barang (
  KodeBrg       VARCHAR(20)   NOT NULL,
  NamaBrg       VARCHAR(100)  NULL,
  Divisi        VARCHAR(50)   NULL,
  KodeGol       VARCHAR(10)   NULL,
  HargaRetail   DECIMAL(19,4) NULL DEFAULT 0,
  HargaGrosir   DECIMAL(19,4) NULL DEFAULT 0,
  HargaAVG      DECIMAL(19,4) NULL DEFAULT 0,
  HargaAVGProd  DECIMAL(19,4) NULL DEFAULT 0,
  Satuan        VARCHAR(10)   NULL,
  JenisBrg      VARCHAR(10)   NULL,
  Aktif         VARCHAR(1)    NULL DEFAULT 'Y',
  DefaultGdBeli VARCHAR(5)    NULL,
  DefaultGdJual VARCHAR(5)    NULL,
  Satuan1       VARCHAR(10)   NULL,
  HargaSet1     DECIMAL(19,4) NULL DEFAULT 0,
  Konv1         DOUBLE        NULL DEFAULT 0,
  Satuan2       VARCHAR(10)   NULL,
  HargaSet2     DECIMAL(19,4) NULL DEFAULT 0,
  Konv2         DOUBLE        NULL DEFAULT 0,
  Satuan3       VARCHAR(10)   NULL,
  HargaSet3     DECIMAL(19,4) NULL DEFAULT 0,
  Konv3         DOUBLE        NULL DEFAULT 0,
  PRIMARY KEY (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Retail and supermarket sales: the cash-desk sale and its lines, and the
-- held sales. Tables only; the stock triggers are in triggers/branch.
-- Amounts are fixed-point with four decimals, as the program holds money;
-- quantities, factors and percentages are floats, as the cash desk writes
-- them.

-- A sale is (TransRetail, NoJualR). NoClose stays NULL or empty until a
-- cashier closing takes the sale in; TglBatal stays NULL for a valid sale.
CREATE TABLE IF NOT EXISTS tr_jualr_m (
  TransRetail   VARCHAR(2)    NOT NULL,
  NoJualR       VARCHAR(11)   NOT NULL,
  TglJual       DATE          NULL,
  TglEntry      DATETIME      NULL,
  TglBatal      DATETIME      NULL,
  NamaCust      VARCHAR(50)   NULL,
  Alamat        VARCHAR(50)   NULL,
  Kota          VARCHAR(30)   NULL,
  DiscRp        DECIMAL(19,4) NULL DEFAULT 0,
  PPN           DOUBLE        NULL DEFAULT 0,
  PPNRps        DECIMAL(19,4) NULL DEFAULT 0,
  Tambahan      DECIMAL(19,4) NULL DEFAULT 0,
  KetTambahan   VARCHAR(200)  NULL,
  BayarVoucher  DECIMAL(19,4) NULL DEFAULT 0,
  BayarTunai    DECIMAL(19,4) NULL DEFAULT 0,
  BayarCard     DECIMAL(19,4) NULL DEFAULT 0,
  TipeCard      VARCHAR(20)   NULL,
  NoCard        VARCHAR(20)   NULL,
  BankCard      VARCHAR(20)   NULL,
  NamaCard      VARCHAR(30)   NULL,
  Nilai         DECIMAL(19,4) NULL DEFAULT 0,
  NoClose       VARCHAR(11)   NULL,
  kasir         VARCHAR(10)   NULL,
  KodeSales     VARCHAR(10)   NULL,
  Sales         VARCHAR(50)   NULL,
  Teknisi       VARCHAR(50)   NULL,
  NilaiPeny     DECIMAL(19,4) NULL,
  BankPerkiraan VARCHAR(10)   NULL,
  PRIMARY KEY (TransRetail, NoJualR),
  -- the lines, returns and lists find a sale by its number alone
  KEY ix_tr_jualr_m_no (NoJualR),
  KEY ix_tr_jualr_m_tgl (TglJual),
  -- the cashier closing gathers a cashier's unclosed sales
  KEY ix_tr_jualr_m_close (NoClose, kasir)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_jualr_d (
  TransRetail VARCHAR(2)    NOT NULL,
  NoJualR     VARCHAR(11)   NOT NULL,
  ItemJual    INT           NOT NULL,
  KodeBrg     VARCHAR(20)   NULL,
  KodeGd      VARCHAR(5)    NULL,
  NamaBrg     VARCHAR(50)   NULL,
  Harga       DECIMAL(19,4) NULL DEFAULT 0,
  Disc        DECIMAL(19,4) NULL DEFAULT 0,
  DiscPersen  DOUBLE        NULL DEFAULT 0,
  Jml         DOUBLE        NULL DEFAULT 0,
  Satuan      VARCHAR(10)   NULL,
  Konv        DOUBLE        NULL DEFAULT 1,
  HargaRetail DECIMAL(19,4) NULL DEFAULT 0,
  HargaAvg    DECIMAL(19,4) NULL DEFAULT 0,
  Diretur     DOUBLE        NULL DEFAULT 0,
  HPP         DECIMAL(19,4) NULL,
  total       DECIMAL(19,4) NULL DEFAULT 0,
  HargaPeny   DECIMAL(19,4) NULL,
  JmlPeny     DOUBLE        NULL,
  Sales       VARCHAR(50)   NULL,
  Teknisi     VARCHAR(50)   NULL,
  PRIMARY KEY (TransRetail, NoJualR, ItemJual),
  KEY ix_tr_jualr_d_no (NoJualR),
  KEY ix_tr_jualr_d_brg (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Held (parked) sales: the lines of an unfinished sale, one row per line,
-- under a key made from the moment of parking ("mmddhhnnss"). The key and
-- the line number identify a row, so a second parking under a key already
-- held is refused instead of being mixed into the first; the desk that meets
-- the refusal parks under another key.
CREATE TABLE IF NOT EXISTS tr_savetmp (
  NoJualR    VARCHAR(11)   NOT NULL,
  ItemJual   INT           NOT NULL,
  KodeBrg    VARCHAR(20)   NULL,
  NamaBrg    VARCHAR(50)   NULL,
  KodeGd     VARCHAR(5)    NULL,
  Harga      DECIMAL(19,4) NULL DEFAULT 0,
  HargaAvg   DECIMAL(19,4) NULL DEFAULT 0,
  Satuan     VARCHAR(10)   NULL,
  Disc       DECIMAL(19,4) NULL DEFAULT 0,
  DiscPersen DOUBLE        NULL DEFAULT 0,
  Konv       DOUBLE        NULL DEFAULT 1,
  Jml        DOUBLE        NULL DEFAULT 0,
  Jam        DATETIME      NULL,
  kasir      VARCHAR(10)   NULL,
  priceedits VARCHAR(1)    NULL,
  cashr      INT           NULL,
  PRIMARY KEY (NoJualR, ItemJual)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

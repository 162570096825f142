SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The customer master's own tables: the salesmen's visit plan and the city
-- and sub-district lists that customer and supplier addresses choose from.

-- The salesmen's visit plan: one row per customer (KodeCust is unique), so
-- the customer master's inserts with ON DUPLICATE KEY UPDATE change that row,
-- the main salesman's day and the days of both divisions side by side.
CREATE TABLE IF NOT EXISTS tr_rks_sales (
  UID            INT           NOT NULL AUTO_INCREMENT,
  KodeSales      VARCHAR(50)   NULL,
  KodeSales1     VARCHAR(50)   NULL,
  KodeSales2     VARCHAR(50)   NULL,
  NamaSales      VARCHAR(100)  NULL,
  TglStart       DATE          NULL,
  TglEnd         DATE          NULL,
  Hari           VARCHAR(20)   NULL,
  Hari1          VARCHAR(15)   NULL,
  Hari2          VARCHAR(15)   NULL,
  KodeCust       VARCHAR(10)   NOT NULL,
  Keterangan     VARCHAR(100)  NULL,
  Aktif          VARCHAR(5)    NULL,
  KodeSalesCust  VARCHAR(100)  NULL,
  PRIMARY KEY (UID),
  UNIQUE KEY ux_tr_rks_sales_cust (KodeCust),
  KEY ix_tr_rks_sales_sales (KodeSales, Hari)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Cities (Kabupaten / Kota) with their type and province.
CREATE TABLE IF NOT EXISTS tm_kabkota (
  ID        INT           NOT NULL AUTO_INCREMENT,
  KabKota   VARCHAR(100)  NOT NULL,
  Tipe      VARCHAR(20)   NULL,
  Provinsi  VARCHAR(100)  NULL,
  Aktif     VARCHAR(1)    NULL DEFAULT 'Y',
  PRIMARY KEY (ID),
  KEY ix_tm_kabkota_nama (KabKota)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Sub-districts, each of one city.
CREATE TABLE IF NOT EXISTS tm_kecamatan (
  ID          INT           NOT NULL AUTO_INCREMENT,
  Kecamatan   VARCHAR(100)  NOT NULL,
  IDKabKota   INT           NOT NULL,
  Aktif       VARCHAR(1)    NULL DEFAULT 'Y',
  PRIMARY KEY (ID),
  KEY ix_tm_kecamatan_kota (IDKabKota, ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

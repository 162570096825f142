SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The master data of the demo branch: the settings rows the master forms and
-- pick lists read (units, storage locations, item kinds, code masks, list
-- orders and filters, areas, technicians), a few item groups, salesmen and
-- suppliers, and items in two units with their opening stock, so that every
-- master form can be tried at once. As in 01_branch.sql, rows already
-- present are left as they are.

-- A settings row is added only while its group and subgroup have none: the
-- table has no key on them, and a reload must not double the lists.
INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, 0, v.c, v.k, 'Y'
FROM (
            SELECT 'Satuan' AS g, '01' AS s, 'PCS' AS c, 'Satuan dasar barang baru' AS k
  UNION ALL SELECT 'Satuan', '02', 'LSN', NULL
  UNION ALL SELECT 'Satuan', '03', 'DUS', NULL
  UNION ALL SELECT 'Satuan', '04', 'KG', NULL
  UNION ALL SELECT 'Satuan', '05', 'BOX', NULL
  UNION ALL SELECT 'GudangBrg', '01', 'RAK A', 'Lokasi simpan barang'
  UNION ALL SELECT 'GudangBrg', '02', 'RAK B', NULL
  UNION ALL SELECT 'GudangBrg', '03', 'LANTAI 2', NULL
  UNION ALL SELECT 'JenisBrg', '01', 'INVENTORY', 'Jenis barang'
  UNION ALL SELECT 'JenisBrg', '02', 'JASA', NULL
  UNION ALL SELECT 'JenisBrg', '03', 'NON STOCK', NULL
  -- Empty masks: codes are typed freely until the branch sets its own.
  UNION ALL SELECT 'Masking', 'KodeBrg', '', 'Mask kode barang'
  UNION ALL SELECT 'Masking', 'KodeGol', '', 'Mask kode group barang'
  UNION ALL SELECT 'Masking', 'KodeGd', '', 'Mask kode gudang'
  UNION ALL SELECT 'Masking', 'Kodesales', '', 'Mask kode sales'
  UNION ALL SELECT 'Masking', 'KodeRakitan', '', 'Mask kode rakitan'
  UNION ALL SELECT 'Masking', 'KodeSupp', '', 'Mask kode supplier'
  UNION ALL SELECT 'SuppType', '01', 'LOKAL', 'Jenis supplier'
  UNION ALL SELECT 'SuppType', '02', 'IMPORT', NULL
  UNION ALL SELECT 'SuppType', '03', 'CABANG', NULL
  UNION ALL SELECT 'Default List Order', 'ListBarang', 'NamaBrg', NULL
  UNION ALL SELECT 'Default List Order', 'ListGroupBarang', 'KodeGol', NULL
  UNION ALL SELECT 'Default List Order', 'ListGudang', 'KodeGd', NULL
  UNION ALL SELECT 'Default List Order', 'ListSupplier', 'NamaSupp', NULL
  UNION ALL SELECT 'Default List Order', 'ListCustomer', 'NamaCust', NULL
  UNION ALL SELECT 'Default List Filter', 'ListMasterRakitan', 'Semua', NULL
  UNION ALL SELECT 'Set Harga Penjualan', 'MasterRakitan', 'HargaGrosir', NULL
  UNION ALL SELECT 'Area', '01', 'AREA1', NULL
  UNION ALL SELECT 'Area', '02', 'AREA2', NULL
  UNION ALL SELECT 'Teknisi', 'T01', 'JOKO', NULL
  UNION ALL SELECT 'Teknisi', 'T02', 'AGUS', NULL
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

INSERT IGNORE INTO tm_golongan (KodeGol, NamaGol, Keterangan, Aktif)
VALUES ('ATK', 'Alat Tulis Kantor', '', 'Y'),
       ('MNM', 'Minuman', '', 'Y'),
       ('LAMA', 'Group Lama', 'Tidak dipakai lagi', 'N');

INSERT IGNORE INTO tm_sales (KodeSales, NamaSales, Keterangan, Area, Aktif)
VALUES ('S01', 'Budi Santoso', '', 'AREA1', 'Y'),
       ('S02', 'Ani Wijaya', '', 'AREA2', 'Y');

INSERT IGNORE INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota, Telp, Aktif)
VALUES ('SP01', 'PT Sumber Kertas', 'Jl. Industri 5', 'Semarang', '024-7600100', 'Y'),
       ('SP02', 'CV Tirta Segar', 'Jl. Raya Ungaran 8', 'Ungaran', '024-6920200', 'Y');

-- Items: a base unit and a larger one (Konv1 base units each).
INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, JenisBrg, Kondisi, GudangBrg, Berat,
                              Satuan, Satuan1, Konv1, HargaSet1,
                              HargaAvg, HargaAvg1, HargaRetail, PersenRetail, HargaGrosir, PersenGrosir,
                              HargaMinim, PersenMinim, StockMin, StockMax,
                              DefaultGdBeli, DefaultGdJual, Aktif, Keterangan, TglRelease)
VALUES ('ATK-001', 'BUKU TULIS 38 LEMBAR', 'ATK', 'SP01', 'INVENTORY', 'Bagus', 'RAK A', 0.1,
        'PCS', 'LSN', 12, 42000,
        3000, 36000, 4000, 33.3333, 3750, 25, 3500, 10, 24, 240,
        'GD', 'GD', 'Y', '', NOW()),
       ('ATK-002', 'PULPEN HITAM', 'ATK', 'SP01', 'INVENTORY', 'Bagus', 'RAK A', 0.01,
        'PCS', 'BOX', 12, 27000,
        1800, 21600, 2500, 38.8889, 2300, 27.7778, 2100, 10, 12, 144,
        'GD', 'GD', 'Y', '', NOW()),
       ('MNM-001', 'AIR MINERAL 600 ML', 'MNM', 'SP02', 'INVENTORY', 'Bagus', 'RAK B', 0.6,
        'PCS', 'DUS', 24, 72000,
        2500, 60000, 3500, 40, 3200, 28, 3000, 10, 48, 480,
        'GD', 'GD', 'Y', '', NOW());

-- Opening stock in the larger unit, enough for every demo document that
-- takes the items out (the cash desk's sales and the wholesale invoices of
-- the later files), so that no stock goes below zero at any date. The stock
-- triggers post it and create the stock rows in base units, so of the stock
-- rows below only the empty one of the second warehouse is new.
INSERT IGNORE INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGol, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg)
VALUES ('ATK-001', 'BUKU TULIS 38 LEMBAR', 'ATK', 'GD', 'LSN', 12, 40, 3000),
       ('ATK-002', 'PULPEN HITAM', 'ATK', 'GD', 'BOX', 12, 20, 1800),
       ('MNM-001', 'AIR MINERAL 600 ML', 'MNM', 'GD', 'DUS', 24, 20, 2500);

INSERT IGNORE INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAwal, Stock, StockAkhir, NilaiAwal, TglAwal)
VALUES ('ATK-001', 'GD', 'BUKU TULIS 38 LEMBAR', 480, 480, 480, 1440000, CURDATE()),
       ('ATK-002', 'GD', 'PULPEN HITAM', 240, 240, 240, 432000, CURDATE()),
       ('MNM-001', 'GD', 'AIR MINERAL 600 ML', 480, 480, 480, 1200000, CURDATE()),
       ('MNM-001', 'GD2', 'AIR MINERAL 600 ML', 0, 0, 0, 0, CURDATE());

-- A kit of the items above.
INSERT IGNORE INTO tm_rakitan_m (KodeRakitan, TglRakitan, NamaRakitan, Keterangan, Aktif, Nilai)
VALUES ('PKT-SEKOLAH', CURDATE(), 'PAKET SEKOLAH', 'Buku dan pulpen', 'Y', 20000);
INSERT IGNORE INTO tm_rakitan_d (KodeRakitan, ItemRakitan, KodeBrg, NamaBrg, KodeGd, Jml, Satuan, Harga, Disc)
VALUES ('PKT-SEKOLAH', 1, 'ATK-001', 'BUKU TULIS 38 LEMBAR', 'GD', 4, 'PCS', 3750, 0),
       ('PKT-SEKOLAH', 2, 'ATK-002', 'PULPEN HITAM', 'GD', 2, 'PCS', 2500, 0);

SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The purchase on the demo branch: its transaction code ("Trans Beli"), the
-- VAT defaults it opens with, the period its list starts with, and an
-- older-kind branch transfer addressed to this branch (short name
-- DREVANHOLT) waiting in the shared database, with one item the branch
-- already has and one it does not (ATK-019: ATK-009 is the branch's own
-- folder of 17_stock_cards.sql), so that taking it over creates the item.
-- The suppliers are those of 02_master.sql and 05_suppliers.sql. Rows
-- already present are left as they are.

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, v.n, v.c, v.k, 'Y'
FROM (
            SELECT 'Trans Beli' AS g, '01' AS s, 0 AS n, 'BT' AS c, 'Kode transaksi pembelian' AS k
  UNION ALL SELECT 'PPN', 'DefaultPPNPembelian', 0, 'T', 'Y: pembelian baru dengan PPN'
  UNION ALL SELECT 'PPN', 'PersenPPN', 11, '', 'Persen PPN'
  UNION ALL SELECT 'Valas', '01', 1, 'IDR', 'Rupiah'
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

SET @velmora_demo_mutasi = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tr_mutasi_m (UID, CabangAsal, CabangTujuan,
     NoTrans, TglMutasi, TglJT, JamEdit, Keterangan, Nilai, Sales, Admin, Status)
   VALUES (''6f1c2a30-0d4b-4c55-9a7e-demo00000001'', ''QDZ'', ''DREVANHOLT'', ''JT24000105'', CURDATE(),
           CURDATE() + INTERVAL 30 DAY, NOW(), ''Kiriman cabang QDZ'', 254000, ''S01'', ''admin'', ''Belum Terima'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_mutasi;
EXECUTE velmora_demo_stmt;
DEALLOCATE PREPARE velmora_demo_stmt;

SET @velmora_demo_mutasi_d = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tr_mutasi_d (UID, NoTrans, NoItem, KodeBrg,
     NamaBrg, Harga, Jml, Satuan, Konv, Total)
   VALUES (''6f1c2a30-0d4b-4c55-9a7e-demo00000001'', ''JT24000105'', 1, ''ATK-001'', ''BUKU TULIS 38 LEMBAR'',
           3000, 50, ''PCS'', 1, 150000),
          (''6f1c2a30-0d4b-4c55-9a7e-demo00000001'', ''JT24000105'', 2, ''ATK-019'', ''SPIDOL PAPAN TULIS'',
           5200, 20, ''PCS'', 1, 104000)');
PREPARE velmora_demo_stmt FROM @velmora_demo_mutasi_d;
EXECUTE velmora_demo_stmt;
DEALLOCATE PREPARE velmora_demo_stmt;

SET @velmora_demo_barang = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tm_barang (KodeBrg, NamaBrg, Divisi, KodeGol,
     HargaRetail, HargaGrosir, HargaAVG, HargaAVGProd, Satuan, JenisBrg, Aktif, DefaultGdBeli, DefaultGdJual)
   VALUES (''ATK-001'', ''BUKU TULIS 38 LEMBAR'', NULL, ''ATK'', 4000, 3800, 3000, 0, ''PCS'', ''INVENTORY'', ''Y'',
           ''GD'', ''GD''),
          (''ATK-019'', ''SPIDOL PAPAN TULIS'', NULL, ''ATK'', 7000, 6500, 5200, 0, ''PCS'', ''INVENTORY'', ''Y'',
           ''GD'', ''GD'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_barang;
EXECUTE velmora_demo_stmt;
DEALLOCATE PREPARE velmora_demo_stmt;

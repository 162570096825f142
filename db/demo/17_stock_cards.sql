SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- One document of each stock source that the other demo rows lack, all of
-- the plastic folder ATK-009 (one unit, no opening stock: it comes in by
-- production, toll receipt and branch transfer) in the last days, so that
-- its stock card (Laporan > Barang > Kartu Stock) shows every kind of
-- movement and its position, ledger card and average-cost card have
-- something to show: a purchase return, a production (the folder made partly
-- from itself, 2 used, 10 made), a raw-material issue, a kit sale and its
-- return, a toll receipt and return each way, a toll dispatch (today, after
-- the receipt, so that the folder's stock never goes below zero), and two
-- branch transfers, one pending, one locked. Their numbers ("D...") lie
-- outside the numbers the program draws; a second load leaves them alone
-- (the stock routines post them again from the stored lines, which changes
-- nothing).

INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, JenisBrg, Kondisi, GudangBrg, Satuan,
                              HargaAvg, HargaRetail, HargaGrosir, StockMin, StockMax, DefaultGdBeli, DefaultGdJual,
                              Aktif, Keterangan, TglRelease)
VALUES ('ATK-009', 'MAP PLASTIK', 'ATK', 'SP01', 'INVENTORY', 'Bagus', 'RAK A', 'PCS', 3000, 4500, 4000, 5, 100,
        'GD', 'GD', 'Y', '', NOW());

INSERT IGNORE INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB, KodeSupp, Keterangan)
VALUES ('RB', 'D0000001', CURDATE() - INTERVAL 6 DAY, 'SP01', 'Sampul rusak');
INSERT IGNORE INTO tr_retbeli_d (TransRetB, NoRetB, ItemRetB, KodeBrg, KodeGd, Jml, Satuan, Konv)
VALUES ('RB', 'D0000001', 1, 'ATK-009', 'GD', 2, 'PCS', 1);
CALL StockAfter('ReturBeli', 'D0000001');

-- Rows go in header first: the line triggers date a line by its header.
INSERT IGNORE INTO tr_hasilproduksi_m (TransProd, NoProduksi, TglProduksi, KodeProduk, NamaProduk, KodeGD,
                                       JmlProduksi, Nilai)
VALUES ('HP', 'D0000001', CURDATE() - INTERVAL 7 DAY, 'ATK-009', 'MAP PLASTIK', 'GD', 10, 30000);
INSERT IGNORE INTO tr_hasilproduksi_d (TransProd, NoProduksi, ItemBrg, KodeBrg, KodeGd, Jml, Konv)
VALUES ('HP', 'D0000001', 1, 'ATK-009', 'GD', 2, 1);

INSERT IGNORE INTO tr_bbKeluar_m (Transbb, Nobb, Tglbb, Nilai)
VALUES ('BB', 'D0000001', CURDATE() - INTERVAL 4 DAY, 3000);
INSERT IGNORE INTO tr_bbKeluar_d (Transbb, Nobb, Itembb, KodeBrg, KodeGd, Jml, Konv)
VALUES ('BB', 'D0000001', 1, 'ATK-009', 'GD', 1, 1);

INSERT IGNORE INTO tr_jualrakitan_m (TransJual, NoJual, TglJual, NamaCust)
VALUES ('JK', 'D0000001', CURDATE() - INTERVAL 3 DAY, 'UMUM');
INSERT IGNORE INTO tr_jualrakitan_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, KodeGd, Jml, Konv, Harga)
VALUES ('JK', 'D0000001', 1, 'ATK-009', 'MAP PLASTIK', 'GD', 3, 1, 4000);
INSERT IGNORE INTO tr_retjualrakitan_m (TransRetJ, NoRetJ, TglRetJ, TransJual, NoJual)
VALUES ('RK', 'D0000001', CURDATE() - INTERVAL 2 DAY, 'JK', 'D0000001');
INSERT IGNORE INTO tr_retjualrakitan_d (TransRetJ, NoRetJ, ItemRetJ, TransJual, NoJual, ItemJual, KodeBrg, KodeGd,
                                        Jml, Konv, Harga)
VALUES ('RK', 'D0000001', 1, 'JK', 'D0000001', 1, 'ATK-009', 'GD', 1, 1, 4000);

-- The shared documents name this branch as the group knows it (01_branch.sql).
-- The toll dispatch and receipt of the folder come with 41_toll.sql, once
-- the chart their journals need is there.
SET @velmora_demo_kartu = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tr_returmaklon_m (NoReturMaklon, TglReturMaklon,',
  ' CabangAsal, CabangTujuan) VALUES (''D000001'', CURDATE() - INTERVAL 1 DAY, LEFT(UPPER(DATABASE()), 20), ''DSV''),',
  ' (''D000002'', CURDATE() - INTERVAL 1 DAY, ''DSV'', LEFT(UPPER(DATABASE()), 20))');
PREPARE velmora_demo_stmt FROM @velmora_demo_kartu;
EXECUTE velmora_demo_stmt;
SET @velmora_demo_kartu = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tr_returmaklon_d (NoReturMaklon, itemReturMaklon,',
  ' KodeBrg, KodeGd, Jml) VALUES (''D000001'', 1, ''ATK-009'', ''GD'', 1), (''D000002'', 1, ''ATK-009'', ''GD'', 1)');
PREPARE velmora_demo_stmt FROM @velmora_demo_kartu;
EXECUTE velmora_demo_stmt;
CALL stk_Maklon_Sinkron('RM', 'D000001');
CALL stk_Maklon_Sinkron('RM', 'D000002');

-- Branch transfers with a branch "DEMO LAIN": one sent and still pending
-- (shown in and out, moves nothing), one received and locked (into GD).
SET @velmora_demo_kartu = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tr_mutasicabang_m (NoMutasi, TglKirim,',
  ' CabangAsal, CabangTujuan, StatusMutasi) VALUES',
  ' (''D0000001'', CURDATE() - INTERVAL 1 DAY, LEFT(UPPER(DATABASE()), 20), ''DEMO LAIN'', ''Belum Terima''),',
  ' (''D0000002'', CURDATE() - INTERVAL 1 DAY, ''DEMO LAIN'', LEFT(UPPER(DATABASE()), 20), ''Belum Terima'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_kartu;
EXECUTE velmora_demo_stmt;
SET @velmora_demo_kartu = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tr_mutasicabang_d (NoMutasi, NoItem, KodeBrg,',
  ' Jml, Konv, Harga, Pengirim, Penerima, ParafPengirim, ParafPenerima) VALUES',
  ' (''D0000001'', 1, ''ATK-009'', 5, 1, 3000, LEFT(UPPER(DATABASE()), 20), ''DEMO LAIN'', ''Ya'', ''Ya''),',
  ' (''D0000002'', 1, ''ATK-009'', 2, 1, 3000, ''DEMO LAIN'', LEFT(UPPER(DATABASE()), 20), ''Ya'', ''Ya'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_kartu;
EXECUTE velmora_demo_stmt;
SET @velmora_demo_kartu = CONCAT(
  'UPDATE `', REPLACE(@velmora_shared, '`', '``'), '`.tr_mutasicabang_m SET StatusMutasi = ''Terkunci'',',
  ' TglTerima = CURDATE() WHERE NoMutasi = ''D0000002'' AND StatusMutasi <> ''Terkunci''');
PREPARE velmora_demo_stmt FROM @velmora_demo_kartu;
EXECUTE velmora_demo_stmt;
DEALLOCATE PREPARE velmora_demo_stmt;
CALL HitungPosisiStock('ATK-009', '%');

SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Toll manufacturing to try on the demo branch: the processing unit "DSV" in
-- the shared branch table, its supplier row, two raw materials with opening
-- stock in GD and the cloth made of them, the inventory-at-the-unit and
-- toll-payable accounts with their "AutoJurnal" rows (cash and bank
-- "111..." and the "Kode Bayar Beli" rows come from 30_ledger_chart.sql and
-- 21_purchase_returns_payments.sql), and one dispatch of the unit back to
-- this branch under order "PO-DEMO-1", waiting for its receipt ("Terima
-- Maklon" > "Buat", "No PO"). A dispatch the branch sends is marked received
-- by the unit with
--   UPDATE dbmutasicabang.tr_jualmaklon_m SET Diterima = 'Ya', UserIDPenerima = 'dsv' WHERE NoJualMaklon = '...';
-- as the unit's own system does. Rows already present are left as they are.

SET @velmora_demo_tl = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tm_cabang (Cabang, Urut, Produksi, Aktif,',
  ' NamaPerusahaan, DatabaseName, Alamat, Kota, Telp) VALUES',
  ' (''DSV'', 98, ''Ya'', ''Tidak'', ''DSV MAKLON'', NULL, ''Jl. Pabrik 9'', ''Pekalongan'', ''0285-400900'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_tl;
EXECUTE velmora_demo_stmt;

INSERT IGNORE INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota, Telp, SuppType, Aktif, Keterangan)
VALUES ('SDSV', 'DSV Maklon', 'Jl. Pabrik 9', 'Pekalongan', '0285-400900', 'LOKAL', 'Y', 'Unit maklon');

INSERT IGNORE INTO tm_golongan (KodeGol, NamaGol, Keterangan, Aktif)
VALUES ('MKL', 'BAHAN MAKLON', 'Bahan dan hasil maklon', 'Y');

INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, JenisBrg, Satuan, HargaAvg, DefaultGdBeli,
                              DefaultGdJual, Aktif)
VALUES ('MKL-001', 'BENANG KATUN', 'MKL', 'SDSV', 'INVENTORY', 'KG', 45000, 'GD', 'GD', 'Y'),
       ('MKL-002', 'PEWARNA TEKSTIL', 'MKL', 'SDSV', 'INVENTORY', 'KG', 30000, 'GD', 'GD', 'Y'),
       ('MKL-101', 'KAIN KATUN WARNA', 'MKL', 'SDSV', 'INVENTORY', 'M', 0, 'GD', 'GD', 'Y');

INSERT IGNORE INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGol, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg)
VALUES ('MKL-001', 'BENANG KATUN', 'MKL', 'GD', 'KG', 1, 200, 45000),
       ('MKL-002', 'PEWARNA TEKSTIL', 'MKL', 'GD', 'KG', 1, 50, 30000);

INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, Saldo, Sub, Master_kode)
VALUES (YEAR(CURDATE()), '113003', 'Persediaan di Unit Maklon', 0, 'True', 2, 'D', 0, 0, '113'),
       (YEAR(CURDATE()), '213001', 'Hutang Maklon', 0, 'True', 2, 'K', 0, 0, '213');

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT 'AutoJurnal', v.s, 0, v.c, v.k, 'Y'
  FROM (SELECT 'PersediaanMaklon' AS s, '113003' AS c, 'Persediaan di unit maklon' AS k
        UNION ALL SELECT 'HutangMaklon', '213001', 'Hutang jasa maklon') v
 WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = 'AutoJurnal' AND t.SubGroups = v.s);

-- The unit's dispatch of finished cloth back to this branch.
SET @velmora_demo_tl = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tr_jualmaklon_m (NoJualMaklon, CabangAsal,',
  ' CabangTujuan, NoPOMaklon, TglJualMaklon, Nilai, Keterangan, Diterima, UID, UserIDPengirim, KodeGD) VALUES',
  ' (''JMDEMO00001'', ''DSV'', LEFT(UPPER(DATABASE()), 20), ''PO-DEMO-1'', CURDATE(), 4800000,',
  ' ''Kain hasil maklon'', ''Tidak'', CONCAT(''demo-maklon-'', DATABASE()), ''dsv'', ''GD'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_tl;
EXECUTE velmora_demo_stmt;
SET @velmora_demo_tl = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tr_jualmaklon_d (NoJualMaklon, ItemJualMaklon,',
  ' NoPOMaklon, KodeBrg, NamaBrg, KodeBrgJadi, NamaBrgJadi, HargaAvg, Harga, HargaJual, Jml, Satuan, Total, UID,',
  ' KodeGD) VALUES (''JMDEMO00001'', 1, ''PO-DEMO-1'', ''MKL-001'', ''BENANG KATUN'', ''MKL-101'',',
  ' ''KAIN KATUN WARNA'', 48000, 48000, 12000, 100, ''M'', 4800000, CONCAT(''demo-maklon-'', DATABASE()), ''GD'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_tl;
EXECUTE velmora_demo_stmt;
DEALLOCATE PREPARE velmora_demo_stmt;

-- The plastic folder ATK-009 of 17_stock_cards.sql through toll work: 4
-- pieces sent to the unit today at its cost of 3,000, and 3 pieces received
-- from it yesterday, made for 500 each of raw goods costing 2,500 a piece.
-- Their stock, the receipt's payable and both journals are the engine's,
-- as a save of the program leaves them (SimpanJurnal_JualMaklon,
-- SimpanJurnal_BeliMaklon). A first load without values is given them.
SET @velmora_demo_tl = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tr_jualmaklon_m (NoJualMaklon, CabangAsal,',
  ' CabangTujuan, TglJualMaklon, KodeGD) VALUES (''D000001'', LEFT(UPPER(DATABASE()), 20), ''DSV'',',
  ' CURDATE(), ''GD'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_tl;
EXECUTE velmora_demo_stmt;
SET @velmora_demo_tl = CONCAT(
  'UPDATE `', REPLACE(@velmora_shared, '`', '``'), '`.tr_jualmaklon_m SET Nilai = 12000,',
  ' Keterangan = ''Map plastik untuk dicetak'', Diterima = IFNULL(Diterima, ''Tidak''),',
  ' UID = IFNULL(UID, CONCAT(''demo-kartu-jm-'', DATABASE())), UserIDPengirim = IFNULL(UserIDPengirim, ''admin''),',
  ' TglEntry = IFNULL(TglEntry, NOW())',
  ' WHERE NoJualMaklon = ''D000001'' AND CabangAsal = LEFT(UPPER(DATABASE()), 20)');
PREPARE velmora_demo_stmt FROM @velmora_demo_tl;
EXECUTE velmora_demo_stmt;
SET @velmora_demo_tl = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tr_jualmaklon_d (NoJualMaklon, ItemJualMaklon,',
  ' KodeBrg, Jml, KodeGD) VALUES (''D000001'', 1, ''ATK-009'', 4, ''GD'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_tl;
EXECUTE velmora_demo_stmt;
SET @velmora_demo_tl = CONCAT(
  'UPDATE `', REPLACE(@velmora_shared, '`', '``'), '`.tr_jualmaklon_d d JOIN `',
  REPLACE(@velmora_shared, '`', '``'), '`.tr_jualmaklon_m m ON m.NoJualMaklon = d.NoJualMaklon',
  ' SET d.NamaBrg = ''MAP PLASTIK'', d.HargaAvg = 3000, d.Harga = 3000, d.Satuan = ''PCS'', d.Total = 12000,',
  ' d.UID = m.UID',
  ' WHERE d.NoJualMaklon = ''D000001'' AND d.ItemJualMaklon = 1 AND m.CabangAsal = LEFT(UPPER(DATABASE()), 20)');
PREPARE velmora_demo_stmt FROM @velmora_demo_tl;
EXECUTE velmora_demo_stmt;

SET @velmora_demo_tl = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tr_belimaklon_m (NoBeliMaklon, CabangAsal,',
  ' CabangTujuan, TglBeliMaklon, KodeGD) VALUES (''D000001'', ''DSV'', LEFT(UPPER(DATABASE()), 20),',
  ' CURDATE() - INTERVAL 1 DAY, ''GD'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_tl;
EXECUTE velmora_demo_stmt;
SET @velmora_demo_tl = CONCAT(
  'UPDATE `', REPLACE(@velmora_shared, '`', '``'), '`.tr_belimaklon_m SET Nilai = 1500, NilaiAVG = 7500,',
  ' Sisa = 1500 - IFNULL((SELECT SUM(IFNULL(s.Nilai, 0)) FROM tr_scrbayarbelimaklon s',
  ' WHERE s.NoBeliMaklon = ''D000001''), 0),',
  ' Keterangan = ''Map plastik hasil cetak'',',
  ' UID = IFNULL(UID, CONCAT(''demo-kartu-bm-'', DATABASE())), UserID = IFNULL(UserID, ''admin''),',
  ' SudahTerimaCabang = ''Ya'', TglEntry = IFNULL(TglEntry, NOW())',
  ' WHERE NoBeliMaklon = ''D000001'' AND CabangTujuan = LEFT(UPPER(DATABASE()), 20)');
PREPARE velmora_demo_stmt FROM @velmora_demo_tl;
EXECUTE velmora_demo_stmt;
SET @velmora_demo_tl = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tr_belimaklon_d (NoBeliMaklon, ItemBeliMaklon,',
  ' KodeBrg, Jml, HargaAvg, HargaJual, KodeGD) VALUES (''D000001'', 1, ''ATK-009'', 3, 2500, 500, ''GD'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_tl;
EXECUTE velmora_demo_stmt;
SET @velmora_demo_tl = CONCAT(
  'UPDATE `', REPLACE(@velmora_shared, '`', '``'), '`.tr_belimaklon_d d JOIN `',
  REPLACE(@velmora_shared, '`', '``'), '`.tr_belimaklon_m m ON m.NoBeliMaklon = d.NoBeliMaklon',
  ' SET d.NamaBrg = ''MAP PLASTIK'', d.KodeBrgMentah = ''ATK-009'', d.NamaBrgMentah = ''MAP PLASTIK'',',
  ' d.Harga = 2500, d.HargaAvg = 2500, d.HargaJual = 500, d.Satuan = ''PCS'', d.Total = 1500,',
  ' d.NoPOMaklon = m.NoPOMaklon, d.UID = m.UID',
  ' WHERE d.NoBeliMaklon = ''D000001'' AND d.ItemBeliMaklon = 1 AND m.CabangTujuan = LEFT(UPPER(DATABASE()), 20)');
PREPARE velmora_demo_stmt FROM @velmora_demo_tl;
EXECUTE velmora_demo_stmt;
-- Only the branch the documents name books them (a second demo branch on
-- the same server finds them another's).
SET @velmora_demo_tl = CONCAT(
  'SELECT (SELECT COUNT(*) FROM `', REPLACE(@velmora_shared, '`', '``'), '`.tr_belimaklon_m',
  ' WHERE NoBeliMaklon = ''D000001'' AND CabangTujuan = LEFT(UPPER(DATABASE()), 20)),',
  ' (SELECT COUNT(*) FROM `', REPLACE(@velmora_shared, '`', '``'), '`.tr_jualmaklon_m',
  ' WHERE NoJualMaklon = ''D000001'' AND CabangAsal = LEFT(UPPER(DATABASE()), 20))',
  ' INTO @velmora_demo_bm, @velmora_demo_jm');
PREPARE velmora_demo_stmt FROM @velmora_demo_tl;
EXECUTE velmora_demo_stmt;
SET @velmora_demo_tl = IF(@velmora_demo_bm > 0, 'CALL SimpanJurnal_BeliMaklon(''D000001'')', 'DO 0');
PREPARE velmora_demo_stmt FROM @velmora_demo_tl;
EXECUTE velmora_demo_stmt;
SET @velmora_demo_tl = IF(@velmora_demo_jm > 0, 'CALL SimpanJurnal_JualMaklon(''D000001'')', 'DO 0');
PREPARE velmora_demo_stmt FROM @velmora_demo_tl;
EXECUTE velmora_demo_stmt;
DEALLOCATE PREPARE velmora_demo_stmt;

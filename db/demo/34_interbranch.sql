SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Branch transfers to try: a second demo branch is a second database loaded
-- on the same server (`scripts/db setup --database NAME`), which registers
-- itself in the shared branch table and has the same items with the same
-- opening stock in GD. Beside it, the branch "DEMO LAIN" stands for a branch
-- that is no longer in use: its transfer to this branch waits for this
-- branch's receipt and initials (the main window's poll offers it), and,
-- since its sender is not active, the receiver may add lines to it.
SET @velmora_demo_mc = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tm_cabang (Cabang, Urut, Produksi, Aktif,',
  ' NamaPerusahaan, DatabaseName, Alamat, Kota, Telp) VALUES',
  ' (''DEMO LAIN'', 99, ''Tidak'', ''Tidak'', ''PT DEMO LAIN'', NULL, ''Jl. Lama 1'', ''Kudus'', ''0291-400000'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_mc;
EXECUTE velmora_demo_stmt;

SET @velmora_demo_mc = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tr_mutasicabang_m (NoMutasi, TglKirim,',
  ' AdminPengirim, CabangAsal, CabangTujuan, Keterangan, NoPol, TotalBerat, TotalJual, TotalAvg) VALUES',
  ' (''D0000003'', CURDATE(), ''admin'', ''DEMO LAIN'', LEFT(UPPER(DATABASE()), 20), ''Kiriman contoh'',',
  ' ''H 1234 AB'', 0, 30000, 30000)');
PREPARE velmora_demo_stmt FROM @velmora_demo_mc;
EXECUTE velmora_demo_stmt;
SET @velmora_demo_mc = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tr_mutasicabang_d (NoMutasi, NoItem, KodeBrg,',
  ' NamaBrg, HargaAvg, Harga, Jml, Satuan, Konv, TotalAvg, Total, Pengirim, Penerima, ParafPengirim,',
  ' ParafPenerima, ChangedBy) SELECT ''D0000003'', 1, KodeBrg, NamaBrg, 3000, 3000, 10, Satuan, 1, 30000, 30000,',
  ' ''DEMO LAIN'', LEFT(UPPER(DATABASE()), 20), ''Ya'', ''Tidak'', ''DEMO LAIN'' FROM tm_barang',
  ' WHERE KodeBrg = ''ATK-009''');
PREPARE velmora_demo_stmt FROM @velmora_demo_mc;
EXECUTE velmora_demo_stmt;
DEALLOCATE PREPARE velmora_demo_stmt;

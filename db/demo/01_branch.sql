SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- A demo branch that can be tried at once: the company row, a level with
-- every right, the administrator, and the branch's warehouses here and in
-- the shared database. Rows already present are left as they are, so that
-- what was changed in the program survives a reload.
--
-- The administrator's password is not here: `scripts/db setup` draws one,
-- stores it encrypted with the key of the secrets file and prints it once.

-- The company name is a branding row's (see src/app/Branding.cpp), so the
-- demo shows the colours of a group company.
INSERT IGNORE INTO mKonfigurasi (idKonfigurasi, NmNeraca, AlamatKantor, KotaTdTgn, Telepon,
                                 JbtNeraca, NmRugiLaba, JbtRugiLaba, PanjangKodePerk, PanjangSubKodePerk,
                                 PanjangTPKodePerk, tahuntrs)
VALUES (1, 'PT DREVANHOLT', 'Jl. Pemuda 12', 'Semarang', '024-8412000',
        'Direktur', 'PT DREVANHOLT', 'Direktur', 3, 6, 7, YEAR(CURDATE()));

-- Level 01 holds every right of the menu catalogue, whatever its rows are.
INSERT IGNORE INTO tuserlevel (userlevel_id, menu, ket_level, status)
SELECT '01', menu_id, 'Administrator', '1' FROM tmenu;

-- IpLogin '*': the administrator may log in from every PC.
INSERT IGNORE INTO tuser (Userid, UserName, Password, HakAkses, SuperUser, Area, IpLogin, GroupArea)
VALUES ('admin', 'Administrator', NULL, '01', 'Y', '', '*', '');

-- The branch's own warehouses, once the master tables have a tm_gudang.
SET @velmora_demo_gudang = IF(
  (SELECT COUNT(*) FROM information_schema.tables
    WHERE table_schema = DATABASE() AND table_name = 'tm_gudang') > 0,
  'INSERT IGNORE INTO tm_gudang (KodeGd, NamaGd, Keterangan, Aktif) VALUES
     (''GD'', ''Gudang Utama'', ''Gudang pusat'', ''Y''),
     (''GD2'', ''Gudang Toko'', ''Gudang di toko'', ''Y''),
     (''GD3'', ''Gudang Lama'', ''Tidak dipakai lagi'', ''N'')',
  'DO 0');
PREPARE velmora_demo_stmt FROM @velmora_demo_gudang;
EXECUTE velmora_demo_stmt;
DEALLOCATE PREPARE velmora_demo_stmt;

-- The branch as the group knows it, named after its database so that two
-- demo databases on one server do not share a row. The shared database is
-- the one the loader was given (scripts/db-load sets @velmora_shared).
SET @velmora_demo_cabang = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tm_cabang (Cabang, Urut, Produksi, Aktif,
     NamaPerusahaan, DatabaseName, Alamat, Kota, Telp, PecahDivisi, PecahGudang)
   VALUES (LEFT(UPPER(DATABASE()), 20), 1, ''Tidak'', ''Ya'', ''PT DREVANHOLT'', DATABASE(),
           ''Jl. Pemuda 12'', ''Semarang'', ''024-8412000'', ''Tidak'', ''Tidak'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_cabang;
EXECUTE velmora_demo_stmt;
DEALLOCATE PREPARE velmora_demo_stmt;

SET @velmora_demo_gudang_shared = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_shared, '`', '``'), '`.tm_gudang (Cabang, KodeGD, NamaGD, Aktif)
   VALUES (LEFT(UPPER(DATABASE()), 20), ''GD'', ''Gudang Utama'', ''Ya''),
          (LEFT(UPPER(DATABASE()), 20), ''GD2'', ''Gudang Toko'', ''Ya''),
          (LEFT(UPPER(DATABASE()), 20), ''GD3'', ''Gudang Lama'', ''Tidak'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_gudang_shared;
EXECUTE velmora_demo_stmt;
DEALLOCATE PREPARE velmora_demo_stmt;

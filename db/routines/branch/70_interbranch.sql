SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The branch's side of the exchange with other databases: the sync id of an
-- older branch transfer as received, and the moving of purchases, invoices
-- and their payments to the second database named by the settings row
-- "PindahTransaksi"/"Database" (one branch-shaped database on the same
-- server, loaded like a branch). The copies are written without the second
-- database's document routines; HitungStockGD, run there, recounts its
-- stock.

DELIMITER $$

-- The current sync id of a received transfer; NULL when none is known.
CREATE OR REPLACE FUNCTION GetCurrentSyncID(pUID VARCHAR(36)) RETURNS BIGINT
NOT DETERMINISTIC READS SQL DATA
BEGIN
  RETURN (SELECT MAX(SyncID) FROM tb_sync_mutasi WHERE UID = pUID);
END$$

-- The second database's name: the settings row's, refused unless the server holds a branch-shaped database of exactly
-- that name other than this one.
CREATE OR REPLACE PROCEDURE cab_DatabasePindah(OUT pNama VARCHAR(200))
READS SQL DATA
BEGIN
  DECLARE vNama VARCHAR(255) DEFAULT TRIM(IFNULL(jrn_Setting('PindahTransaksi', 'Database'), ''));
  DECLARE vPesan VARCHAR(250);
  IF vNama = '' OR vNama = DATABASE()
     OR NOT EXISTS (SELECT 1 FROM information_schema.TABLES
                     WHERE TABLE_SCHEMA = vNama AND TABLE_NAME = 'tr_beli_m') THEN
    SET vPesan = LEFT(CONCAT('Database pindah ', vNama, ' tidak dikenal ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  SET pNama = vNama;
END$$

-- One table's rows of a document in the second database: deleted, and
-- copied again from this database when pSalin is 1.
CREATE OR REPLACE PROCEDURE cab_SalinDokumen(pTabel VARCHAR(64), pKolom VARCHAR(64), pNo VARCHAR(20), pSalin INT)
MODIFIES SQL DATA
BEGIN
  DECLARE vNama VARCHAR(200);
  DECLARE vDb VARCHAR(420);
  DECLARE vKolom TEXT;
  CALL cab_DatabasePindah(vNama);
  SET vDb = CONCAT('`', REPLACE(vNama, '`', '``'), '`');
  SET @cab_no = pNo;
  SET @cab_sql = CONCAT('DELETE FROM ', vDb, '.', pTabel, ' WHERE ', pKolom, ' = ?');
  PREPARE cab_stmt FROM @cab_sql;
  EXECUTE cab_stmt USING @cab_no;
  DEALLOCATE PREPARE cab_stmt;
  IF pSalin = 1 THEN
    -- The columns both databases have, a counter key left to the copy's own
    -- counter (its lines may live beside rows of its own), and no mark of
    -- whether a row names an invoice here (NotaSendiri: the other database
    -- counts its own); read from the catalogue once per session and table.
    CREATE TEMPORARY TABLE IF NOT EXISTS tmp_cab_kolom (
      Db VARCHAR(64) NOT NULL, Tabel VARCHAR(64) NOT NULL, Kolom TEXT NULL, PRIMARY KEY (Db, Tabel)
    ) ENGINE=InnoDB;
    SET vKolom = (SELECT Kolom FROM tmp_cab_kolom WHERE Db = vNama AND Tabel = pTabel);
    IF vKolom IS NULL THEN
      SET SESSION group_concat_max_len = 65535;
      SELECT GROUP_CONCAT(CONCAT('`', REPLACE(a.COLUMN_NAME, '`', '``'), '`') ORDER BY a.ORDINAL_POSITION)
        INTO vKolom
        FROM information_schema.COLUMNS a
        JOIN information_schema.COLUMNS b
          ON b.TABLE_SCHEMA = vNama AND b.TABLE_NAME = a.TABLE_NAME AND b.COLUMN_NAME = a.COLUMN_NAME
       WHERE a.TABLE_SCHEMA = DATABASE() AND a.TABLE_NAME = pTabel AND a.EXTRA NOT LIKE '%auto_increment%'
         AND a.COLUMN_NAME <> 'NotaSendiri';
      INSERT INTO tmp_cab_kolom (Db, Tabel, Kolom) VALUES (vNama, pTabel, vKolom);
    END IF;
    SET @cab_sql = CONCAT('INSERT INTO ', vDb, '.', pTabel, ' (', vKolom, ') SELECT ', vKolom, ' FROM ', pTabel,
                          ' WHERE ', pKolom, ' = ?');
    PREPARE cab_stmt FROM @cab_sql;
    EXECUTE cab_stmt USING @cab_no;
    DEALLOCATE PREPARE cab_stmt;
  END IF;
END$$

-- A document that does not exist here cannot be moved.
CREATE OR REPLACE PROCEDURE cab_CekDokumen(pAda INT, pJenis VARCHAR(30), pNo VARCHAR(20))
NO SQL
BEGIN
  DECLARE vPesan VARCHAR(250);
  IF pAda = 0 THEN
    SET vPesan = LEFT(CONCAT(pJenis, ' ', IFNULL(pNo, ''), ' tidak ada ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
END$$

-- The lines go first on delete (the header's own delete would take them
-- too) and after the header on insert.
CREATE OR REPLACE PROCEDURE CL_BELI_DELETE(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL cab_SalinDokumen('tr_beli_d', 'NoBeli', pNo, 0);
  CALL cab_SalinDokumen('tr_beli_m', 'NoBeli', pNo, 0);
END$$

CREATE OR REPLACE PROCEDURE CL_BELI_INSERT(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL cab_CekDokumen((SELECT COUNT(*) FROM tr_beli_m WHERE NoBeli = pNo), 'No Pembelian :', pNo);
  CALL CL_BELI_DELETE(pNo);
  CALL cab_SalinDokumen('tr_beli_m', 'NoBeli', pNo, 1);
  CALL cab_SalinDokumen('tr_beli_d', 'NoBeli', pNo, 1);
END$$

CREATE OR REPLACE PROCEDURE CL_JUALGROSIR_DELETE(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL cab_SalinDokumen('tr_jual_d', 'NoJual', pNo, 0);
  CALL cab_SalinDokumen('tr_jual_m', 'NoJual', pNo, 0);
END$$

CREATE OR REPLACE PROCEDURE CL_JUALGROSIR_INSERT(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL cab_CekDokumen((SELECT COUNT(*) FROM tr_jual_m WHERE NoJual = pNo), 'No Jual :', pNo);
  CALL CL_JUALGROSIR_DELETE(pNo);
  CALL cab_SalinDokumen('tr_jual_m', 'NoJual', pNo, 1);
  CALL cab_SalinDokumen('tr_jual_d', 'NoJual', pNo, 1);
END$$

CREATE OR REPLACE PROCEDURE CL_BAYARBELI_DELETE(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL cab_SalinDokumen('tr_bayarbeli_d', 'NoBayarB', pNo, 0);
  CALL cab_SalinDokumen('tr_scrbayarbeli', 'NoBayarB', pNo, 0);
  CALL cab_SalinDokumen('tr_bayarbeli_m', 'NoBayarB', pNo, 0);
END$$

CREATE OR REPLACE PROCEDURE CL_BAYARBELI_INSERT(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL cab_CekDokumen((SELECT COUNT(*) FROM tr_bayarbeli_m WHERE NoBayarB = pNo), 'No Bayar :', pNo);
  CALL CL_BAYARBELI_DELETE(pNo);
  CALL cab_SalinDokumen('tr_bayarbeli_m', 'NoBayarB', pNo, 1);
  CALL cab_SalinDokumen('tr_scrbayarbeli', 'NoBayarB', pNo, 1);
  CALL cab_SalinDokumen('tr_bayarbeli_d', 'NoBayarB', pNo, 1);
END$$

CREATE OR REPLACE PROCEDURE CL_BAYARJUALGROSIR_DELETE(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL cab_SalinDokumen('tr_bayarjual_d', 'NoBayarJ', pNo, 0);
  CALL cab_SalinDokumen('tr_scrbayarjual', 'NoBayarJ', pNo, 0);
  CALL cab_SalinDokumen('tr_bayarjual_m', 'NoBayarJ', pNo, 0);
END$$

CREATE OR REPLACE PROCEDURE CL_BAYARJUALGROSIR_INSERT(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL cab_CekDokumen((SELECT COUNT(*) FROM tr_bayarjual_m WHERE NoBayarJ = pNo), 'No Bayar :', pNo);
  CALL CL_BAYARJUALGROSIR_DELETE(pNo);
  CALL cab_SalinDokumen('tr_bayarjual_m', 'NoBayarJ', pNo, 1);
  CALL cab_SalinDokumen('tr_scrbayarjual', 'NoBayarJ', pNo, 1);
  CALL cab_SalinDokumen('tr_bayarjual_d', 'NoBayarJ', pNo, 1);
END$$

DELIMITER ;

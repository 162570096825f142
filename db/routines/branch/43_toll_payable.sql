SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The open amount of a toll receipt ("Terima Maklon"): its value in the
-- shared database less this branch's payments of it.
--
-- The receipts live in the shared database, whose name is data
-- (tb_basisdata) and differs between installations and test runs; a
-- function cannot run dynamic SQL. So the branch has a view over the shared
-- receipts, mtr_belimaklon, made by mtr_BuatViewBersama from tb_basisdata:
-- the loader calls it after writing tb_basisdata (data/00_basisdata.sql),
-- and whoever changes the shared database's name there calls it again.
-- GetSisaBeliMaklon checks that the view still points at the database
-- tb_basisdata names and refuses otherwise, rather than reading another
-- database's receipts.

DELIMITER $$

-- (Re)creates the view mtr_belimaklon over the receipts of the shared
-- database tb_basisdata names. Changes a table definition, so it commits:
-- never call it inside a document's transaction.
CREATE OR REPLACE PROCEDURE mtr_BuatViewBersama()
MODIFIES SQL DATA
BEGIN
  SET @mtr_sql = CONCAT('CREATE OR REPLACE ALGORITHM=MERGE VIEW mtr_belimaklon AS',
                        ' SELECT NoBeliMaklon, Nilai, CabangTujuan, KodeSupp FROM ', stk_DbShared(), '.tr_belimaklon_m');
  PREPARE mtr_stmt FROM @mtr_sql;
  EXECUTE mtr_stmt;
  DEALLOCATE PREPARE mtr_stmt;
END$$

-- Nilai of the receipt less the Nilai of every settled row of this
-- branch's toll payments naming it (tr_scrbayarbelimaklon), as the payment
-- save recomputes Sisa; NULL when the shared database has no such receipt.
CREATE OR REPLACE FUNCTION GetSisaBeliMaklon(pNo VARCHAR(20)) RETURNS DECIMAL(19,4)
NOT DETERMINISTIC READS SQL DATA
BEGIN
  DECLARE vNilai DECIMAL(19,4) DEFAULT NULL;
  DECLARE vBayar DECIMAL(19,4) DEFAULT 0;
  DECLARE vShared VARCHAR(64) DEFAULT NULL;
  DECLARE vPesan VARCHAR(250);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vNilai = NULL;

  SELECT IFNULL(MAX(NamaDatabase), 'dbmutasicabang') INTO vShared FROM tb_basisdata WHERE Peran = 'shared';
  IF NOT EXISTS (SELECT 1 FROM information_schema.VIEWS
                  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'mtr_belimaklon'
                    AND INSTR(VIEW_DEFINITION, CONCAT('`', REPLACE(vShared, '`', '``'), '`.`tr_belimaklon_m`')) > 0) THEN
    SET vPesan = LEFT(CONCAT('Data Terima Maklon basis data ', vShared,
                             ' belum terhubung, jalankan CALL mtr_BuatViewBersama() ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;

  SELECT ROUND(IFNULL(Nilai, 0), 4) INTO vNilai FROM mtr_belimaklon WHERE NoBeliMaklon = pNo LIMIT 1;
  IF vNilai IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT IFNULL(SUM(ROUND(IFNULL(Nilai, 0), 4)), 0) INTO vBayar FROM tr_scrbayarbelimaklon WHERE NoBeliMaklon = pNo;
  RETURN vNilai - vBayar;
END$$

DELIMITER ;

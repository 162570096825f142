SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

DELIMITER $$

-- The database tb_basisdata names for a role ('shared', 'konsolidasi'),
-- quoted for dynamic SQL. The program's account may write tb_basisdata, and
-- the routines that build SQL for another database run as the definer, so
-- a name is taken only when it is the database this branch was loaded with
-- for that role (cfg_DatabaseTerpasang, which the loader writes and the
-- program cannot change); anything else stops the statement. Without a row
-- the loaded database is used.
CREATE OR REPLACE FUNCTION cfg_NamaDatabase(pPeran VARCHAR(20)) RETURNS VARCHAR(200)
READS SQL DATA
BEGIN
  DECLARE vNama VARCHAR(64) DEFAULT NULL;
  DECLARE vTerpasang VARCHAR(64) DEFAULT cfg_DatabaseTerpasang(pPeran);
  DECLARE vPesan VARCHAR(250);
  SELECT MAX(NamaDatabase) INTO vNama FROM tb_basisdata WHERE Peran = pPeran;
  SET vNama = IFNULL(vNama, vTerpasang);
  IF vNama IS NULL OR vTerpasang IS NULL OR LOWER(vNama) <> LOWER(vTerpasang) THEN
    SET vPesan = LEFT(CONCAT('Database ', IFNULL(vNama, '(kosong)'), ' untuk peran ', IFNULL(pPeran, ''),
                             ' di tb_basisdata bukan database yang dipasang untuk cabang ini ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  RETURN CONCAT('`', REPLACE(vNama, '`', '``'), '`');
END$$

DELIMITER ;

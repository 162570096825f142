SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The open amount of a toll receipt ("Terima Maklon"): its value in the
-- shared database less this branch's payments of it.
--
-- The receipts live in the shared database, whose name is data
-- (tb_basisdata) and differs between installations and test runs; a
-- function cannot run dynamic SQL, and a view naming the shared database
-- would tie the branch's backup and restore to it. So the branch keeps each
-- receipt's value in tb_nilai_belimaklon: mtr_SalinBeliMaklon copies it
-- from the shared database, and the receipt's journal routines call it in
-- the save's (and the delete's) transaction. mtr_SalinBeliMaklon(NULL)
-- copies every receipt (the loader runs it, data/00_basisdata.sql).

DELIMITER $$

-- Copies the value of one receipt (pNo), or of every receipt (NULL), from
-- the shared database; a receipt no longer there loses its copy.
CREATE OR REPLACE PROCEDURE mtr_SalinBeliMaklon(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  SET @mtr_no = pNo;
  IF pNo IS NULL THEN
    DELETE FROM tb_nilai_belimaklon;
  ELSE
    DELETE FROM tb_nilai_belimaklon WHERE NoBeliMaklon = pNo;
  END IF;
  SET @mtr_sql = CONCAT('INSERT INTO tb_nilai_belimaklon (NoBeliMaklon, Nilai)',
                        ' SELECT NoBeliMaklon, ROUND(IFNULL(Nilai, 0), 4) FROM ', stk_DbShared(), '.tr_belimaklon_m',
                        ' WHERE ? IS NULL OR NoBeliMaklon = ?');
  PREPARE mtr_stmt FROM @mtr_sql;
  EXECUTE mtr_stmt USING @mtr_no, @mtr_no;
  DEALLOCATE PREPARE mtr_stmt;
END$$

-- Nilai of the receipt less the Nilai of every settled row of this
-- branch's toll payments naming it (tr_scrbayarbelimaklon), as the payment
-- save recomputes Sisa; NULL when the branch knows no such receipt.
CREATE OR REPLACE FUNCTION GetSisaBeliMaklon(pNo VARCHAR(20)) RETURNS DECIMAL(19,4)
NOT DETERMINISTIC READS SQL DATA
BEGIN
  DECLARE vNilai DECIMAL(19,4) DEFAULT NULL;
  DECLARE vBayar DECIMAL(19,4) DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vNilai = NULL;
  SELECT Nilai INTO vNilai FROM tb_nilai_belimaklon WHERE NoBeliMaklon = pNo;
  IF vNilai IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT IFNULL(SUM(ROUND(IFNULL(Nilai, 0), 4)), 0) INTO vBayar FROM tr_scrbayarbelimaklon WHERE NoBeliMaklon = pNo;
  RETURN vNilai - vBayar;
END$$

DELIMITER ;

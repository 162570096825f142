SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The number counters of a database (a branch, the shared database): the
-- next number of a series counted in tb_nomor_jalan, each number drawn
-- recorded in tb_nomor with the drawing save.

DELIMITER $$

-- Makes sure this server counts the series: one missing from
-- tb_nomor_jalan (the server restarted, or took over from another) starts
-- after its highest number drawn before.
CREATE OR REPLACE PROCEDURE nmr_Siapkan(pSeri VARCHAR(80), pPeriode VARCHAR(8))
MODIFIES SQL DATA
BEGIN
  DECLARE vAda INT DEFAULT 0;
  DECLARE vTerakhir BIGINT DEFAULT 0;
  SELECT COUNT(*) INTO vAda FROM tb_nomor_jalan WHERE Seri = pSeri AND Periode = pPeriode;
  IF vAda = 0 THEN
    SELECT IFNULL(MAX(NoTerakhir), 0) INTO vTerakhir FROM tb_nomor WHERE Seri = pSeri AND Periode = pPeriode;
    INSERT IGNORE INTO tb_nomor_jalan (Seri, Periode, NoTerakhir) VALUES (pSeri, pPeriode, vTerakhir);
  END IF;
END$$

-- Takes the next number of a series above pTerbesar (0: the next), counted
-- in one statement of tb_nomor_jalan, and records it in tb_nomor with the
-- drawing save (pKeterangan describes the series).
CREATE OR REPLACE FUNCTION nmr_Ambil(pSeri VARCHAR(80), pPeriode VARCHAR(8), pTerbesar BIGINT,
                                     pKeterangan VARCHAR(100)) RETURNS BIGINT
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vPeriode VARCHAR(8) DEFAULT IFNULL(pPeriode, '');
  DECLARE vNo BIGINT;
  CALL nmr_Siapkan(pSeri, vPeriode);
  UPDATE tb_nomor_jalan SET NoTerakhir = LAST_INSERT_ID(GREATEST(NoTerakhir, IFNULL(pTerbesar, 0)) + 1)
   WHERE Seri = pSeri AND Periode = vPeriode;
  SET vNo = LAST_INSERT_ID();
  INSERT INTO tb_nomor (Seri, Periode, NoTerakhir, Keterangan, TglUbah)
    VALUES (pSeri, vPeriode, vNo, LEFT(pKeterangan, 100), NOW());
  RETURN vNo;
END$$

-- Takes the next number of a series and returns it.
CREATE OR REPLACE FUNCTION nmr_Berikut(pSeri VARCHAR(80), pPeriode VARCHAR(8)) RETURNS BIGINT
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  RETURN nmr_Ambil(pSeri, pPeriode, 0, NULL);
END$$

-- Takes the next number of a series above pTerbesar, the highest number the
-- caller read from the document table in the same statement: a counter that
-- fell behind the stored numbers (numbers typed, or stored before the
-- counter) catches up first, so the number drawn is never one already
-- stored, and two sessions never draw the same one.
CREATE OR REPLACE FUNCTION nmr_BerikutDiAtas(pSeri VARCHAR(80), pPeriode VARCHAR(8), pTerbesar BIGINT) RETURNS BIGINT
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  RETURN nmr_Ambil(pSeri, pPeriode, pTerbesar, NULL);
END$$

-- Raises a series' counter to at least pMinimum (numbers already in use).
CREATE OR REPLACE PROCEDURE nmr_Minimal(pSeri VARCHAR(80), pPeriode VARCHAR(8), pMinimum BIGINT)
MODIFIES SQL DATA
BEGIN
  DECLARE vPeriode VARCHAR(8) DEFAULT IFNULL(pPeriode, '');
  CALL nmr_Siapkan(pSeri, vPeriode);
  UPDATE tb_nomor_jalan SET NoTerakhir = GREATEST(NoTerakhir, IFNULL(pMinimum, 0))
   WHERE Seri = pSeri AND Periode = vPeriode;
END$$

DELIMITER ;

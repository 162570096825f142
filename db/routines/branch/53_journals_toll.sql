SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The toll-manufacturing dispatch ("Kirim Maklon", code "JM") and receipt
-- ("Terima Maklon", code "BM"): documents of the shared database that the
-- branch's program writes and then hands to these routines in the same
-- transaction. Each routine does the document's stock first (the stock
-- routines of 32_stock_position.sql: only a dispatch this branch sends to
-- "DSV", or a receipt "DSV" sends to this branch, moves this branch's
-- stock) and then its journal, with the helpers of 50_journals.sql: a
-- posted journal refuses and the caller's rollback takes the stock back too.
--
--   dispatch: Dr "PersediaanMaklon" Nilai, Cr "PersediaanBarang" Nilai
--   receipt:  Dr "PersediaanBarang" NilaiAVG + Nilai,
--             Cr "PersediaanMaklon" NilaiAVG, Cr "HutangMaklon" Nilai
--
-- "PersediaanMaklon" falls back to "PersediaanBarang" (the two inventory
-- rows then net out: a dispatch keeps no journal), "HutangMaklon" to
-- "MasterSupplier". The delete routines run after the document is gone:
-- they take its ledger rows back and remove its journal. The receipt's
-- routines also keep the branch's copy of its value (mtr_SalinBeliMaklon,
-- 43_toll_payable.sql), which GetSisaBeliMaklon reads. The journal switch
-- ("AutoJurnal"/"Aktif" 'N') leaves the stock part working.

DELIMITER $$

-- A toll number with its code once: the numbers drawn for the documents
-- begin with it ("JM250000001"); another gets the code and "-" before it.
CREATE OR REPLACE FUNCTION jrn_NoMaklon(pJenis VARCHAR(2), pNo VARCHAR(20)) RETURNS VARCHAR(30)
DETERMINISTIC NO SQL
RETURN IF(LEFT(IFNULL(pNo, ''), CHAR_LENGTH(pJenis)) = pJenis, pNo, CONCAT(pJenis, '-', IFNULL(pNo, '')))$$

-- Reads the header of a toll document from the shared database into
-- @jrn_maklon_ada (1 when found), @jrn_maklon_tgl, @jrn_maklon_nilai,
-- @jrn_maklon_avg and @jrn_maklon_po. pJenis 'JM' or 'BM'.
CREATE OR REPLACE PROCEDURE jrn_BacaMaklon(pJenis VARCHAR(2), pNo VARCHAR(20))
NOT DETERMINISTIC READS SQL DATA
BEGIN
  SET @jrn_maklon_ada = NULL, @jrn_maklon_tgl = NULL, @jrn_maklon_nilai = NULL, @jrn_maklon_avg = NULL,
      @jrn_maklon_po = NULL;
  IF pJenis = 'JM' THEN
    SET @jrn_sql = CONCAT('SELECT 1, TglJualMaklon, ROUND(IFNULL(Nilai, 0), 4), 0, NoPOMaklon',
                          ' INTO @jrn_maklon_ada, @jrn_maklon_tgl, @jrn_maklon_nilai, @jrn_maklon_avg, @jrn_maklon_po',
                          ' FROM ', stk_DbShared(), '.tr_jualmaklon_m WHERE NoJualMaklon = ? LIMIT 1');
  ELSE
    SET @jrn_sql = CONCAT('SELECT 1, TglBeliMaklon, ROUND(IFNULL(Nilai, 0), 4), ROUND(IFNULL(NilaiAVG, 0), 4), NoPOMaklon',
                          ' INTO @jrn_maklon_ada, @jrn_maklon_tgl, @jrn_maklon_nilai, @jrn_maklon_avg, @jrn_maklon_po',
                          ' FROM ', stk_DbShared(), '.tr_belimaklon_m WHERE NoBeliMaklon = ? LIMIT 1');
  END IF;
  SET @jrn_no = pNo;
  PREPARE jrn_stmt FROM @jrn_sql;
  EXECUTE jrn_stmt USING @jrn_no;
  DEALLOCATE PREPARE jrn_stmt;
END$$

-- The journal of a toll dispatch ('JM') or receipt ('BM') as now stored.
CREATE OR REPLACE PROCEDURE jrn_Maklon(pJenis VARCHAR(2), pNo VARCHAR(20))
NOT DETERMINISTIC MODIFIES SQL DATA
proc: BEGIN
  DECLARE vLabel VARCHAR(60) DEFAULT IF(pJenis = 'JM', 'Kirim Maklon', 'Terima Maklon');
  DECLARE vTgl DATE;
  DECLARE vNilai, vAvg DECIMAL(19,4) DEFAULT 0;
  DECLARE vY INT;

  IF jrn_Aktif() = 0 THEN LEAVE proc; END IF;
  CALL jrn_BacaMaklon(pJenis, pNo);
  IF @jrn_maklon_ada IS NULL THEN CALL jrn_TidakAda(vLabel, pNo); END IF;
  SET vTgl = @jrn_maklon_tgl, vNilai = @jrn_maklon_nilai, vAvg = @jrn_maklon_avg;
  CALL jrn_CekPosting(pJenis, pNo, vLabel);
  CALL jrn_CekTanggal(pJenis, pNo, vLabel, vTgl);
  SET vY = YEAR(vTgl);

  CALL jrn_Mulai();
  IF pJenis = 'JM' THEN
    CALL jrn_Baris(jrn_AkunAtau('PersediaanMaklon', 'PersediaanBarang', vY), 'N', vNilai);
    CALL jrn_Baris(jrn_Akun('PersediaanBarang', vY), 'N', -vNilai);
    CALL jrn_Selesai(pJenis, pNo, vTgl, CONCAT('Kirim Maklon No: ', jrn_NoMaklon('JM', pNo), ' ke DSV'), NULL, vLabel);
  ELSE
    CALL jrn_Baris(jrn_Akun('PersediaanBarang', vY), 'N', vAvg + vNilai);
    CALL jrn_Baris(jrn_AkunAtau('PersediaanMaklon', 'PersediaanBarang', vY), 'N', -vAvg);
    CALL jrn_Baris(jrn_AkunAtau('HutangMaklon', 'MasterSupplier', vY), 'K', vNilai);
    CALL jrn_Selesai(pJenis, pNo, vTgl,
                     CONCAT('Terima Maklon No: ', jrn_NoMaklon('BM', pNo), ' dari DSV, PO: ',
                            IFNULL(@jrn_maklon_po, '')),
                     NULL, vLabel);
  END IF;
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_JualMaklon(pNo VARCHAR(20))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL stk_JualMaklon_Simpan(pNo);
  CALL jrn_Maklon('JM', pNo);
END$$

CREATE OR REPLACE PROCEDURE DeleteJurnal_JualMaklon(pNo VARCHAR(20))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL stk_JualMaklon_Hapus(pNo);
  IF jrn_Aktif() = 1 THEN CALL jrn_Hapus('JM', pNo, 'Kirim Maklon'); END IF;
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_BeliMaklon(pNo VARCHAR(20))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL stk_BeliMaklon_Simpan(pNo);
  CALL mtr_SalinBeliMaklon(pNo);
  CALL jrn_Maklon('BM', pNo);
END$$

CREATE OR REPLACE PROCEDURE DeleteJurnal_BeliMaklon(pNo VARCHAR(20))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL stk_BeliMaklon_Hapus(pNo);
  CALL mtr_SalinBeliMaklon(pNo);
  IF jrn_Aktif() = 1 THEN CALL jrn_Hapus('BM', pNo, 'Terima Maklon'); END IF;
END$$

DELIMITER ;

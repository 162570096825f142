SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The kept monthly movements of the accounts (tjurnal_bulan): the helpers
-- of the triggers on the journal tables, and the recounts.
--
-- A journal line counts when its header (same kind, number and validation
-- date) is validated on the line's date: tjurnal_m.Tanggal = Tgl_validasi =
-- tjurnal_d.Tanggal, not '0000-00-00'. That is the rule of the statements'
-- own reads of the lines (app/SaldoAwal.cpp), so the kept months and the
-- lines of a last month add up to the same figures.

DELIMITER $$

-- Adds a signed movement to the month of pTanggal, on this session's row.
CREATE OR REPLACE PROCEDURE jrn_BulanTambah(pTanggal DATE, pKode VARCHAR(10), pDebet DECIMAL(24,4),
                                            pKredit DECIMAL(24,4))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  INSERT INTO tjurnal_bulan (Tahun, Bulan, Kode_perk, Sesi, Debet, Kredit)
  VALUES (YEAR(pTanggal), MONTH(pTanggal), pKode, CONNECTION_ID() MOD 16, pDebet, pKredit)
  ON DUPLICATE KEY UPDATE Debet = Debet + VALUES(Debet), Kredit = Kredit + VALUES(Kredit);
END$$

-- 1 when a line of this kind, number and date counts: its header is
-- validated on that date.
CREATE OR REPLACE FUNCTION jrn_BarisDihitung(pJns VARCHAR(10), pNo VARCHAR(14), pTanggal DATE) RETURNS INT
NOT DETERMINISTIC READS SQL DATA
BEGIN
  IF pTanggal IS NULL OR pTanggal <= '0000-00-00' THEN
    RETURN 0;
  END IF;
  RETURN EXISTS (SELECT 1 FROM tjurnal_m
                  WHERE Jns_jurnal = pJns AND No_bukti = pNo AND Tgl_validasi = pTanggal AND Tanggal = pTanggal);
END$$

-- Adds (pTanda 1) or takes back (-1) every line of one journal: a header
-- that comes to count or stops counting.
CREATE OR REPLACE PROCEDURE jrn_BulanJurnal(pJns VARCHAR(10), pNo VARCHAR(14), pTanggal DATE, pTanda INT)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  INSERT INTO tjurnal_bulan (Tahun, Bulan, Kode_perk, Sesi, Debet, Kredit)
  SELECT YEAR(pTanggal), MONTH(pTanggal), Kode_perk, CONNECTION_ID() MOD 16, pTanda * SUM(Debet), pTanda * SUM(Kredit)
    FROM tjurnal_d
   WHERE Jns_jurnal = pJns AND No_bukti = pNo AND Tanggal = pTanggal
   GROUP BY Kode_perk
  ON DUPLICATE KEY UPDATE Debet = Debet + VALUES(Debet), Kredit = Kredit + VALUES(Kredit);
END$$

-- The kept movements of one month recounted from its lines, set-based: one
-- row per account (the sessions' rows of the month folded into one).
CREATE OR REPLACE PROCEDURE jrn_HitungBulan(pTahun INT, pBulan INT)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vAwal DATE DEFAULT MAKEDATE(pTahun, 1) + INTERVAL (pBulan - 1) MONTH;
  DELETE FROM tjurnal_bulan WHERE Tahun = pTahun AND Bulan = pBulan;
  INSERT INTO tjurnal_bulan (Tahun, Bulan, Kode_perk, Sesi, Debet, Kredit)
  SELECT pTahun, pBulan, d.Kode_perk, 0, SUM(d.Debet), SUM(d.Kredit)
    FROM tjurnal_d d FORCE INDEX (ix_tjurnal_d_tanggal)
    JOIN tjurnal_m m ON m.Jns_jurnal = d.Jns_jurnal AND m.No_bukti = d.No_bukti AND m.Tgl_validasi = d.Tanggal
                    AND m.Tanggal = d.Tanggal
   WHERE d.Tanggal >= vAwal AND d.Tanggal < vAwal + INTERVAL 1 MONTH
   GROUP BY d.Kode_perk;
END$$

-- Every month recounted: a database whose lines were written before the
-- months were kept, or one restored from a backup without them.
CREATE OR REPLACE PROCEDURE jrn_HitungSemuaBulan()
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DELETE FROM tjurnal_bulan;
  INSERT INTO tjurnal_bulan (Tahun, Bulan, Kode_perk, Sesi, Debet, Kredit)
  SELECT YEAR(d.Tanggal), MONTH(d.Tanggal), d.Kode_perk, 0, SUM(d.Debet), SUM(d.Kredit)
    FROM tjurnal_d d
    JOIN tjurnal_m m ON m.Jns_jurnal = d.Jns_jurnal AND m.No_bukti = d.No_bukti AND m.Tgl_validasi = d.Tanggal
                    AND m.Tanggal = d.Tanggal
   WHERE d.Tanggal > '0000-00-00'
   GROUP BY YEAR(d.Tanggal), MONTH(d.Tanggal), d.Kode_perk;
END$$

DELIMITER ;

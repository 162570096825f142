SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The kept monthly movements (tjurnal_bulan) follow every change of the
-- journal lines and of their headers, whoever writes them (the database's
-- automatic journals, the program's journal writer, manual journals,
-- validation, deletes, the rebuild, the year-end closing), in the
-- statement's own transaction. Each trigger applies exactly the change it
-- makes to "the lines of validated headers": a line counts while its
-- header is validated on its date (jrn_BarisDihitung); a header that comes
-- to count or stops counting adds or takes back the lines it has then.
-- Either order of writing (header first or lines first) and of deleting
-- leaves the same figures.

DELIMITER $$

-- The line triggers write their month themselves rather than through
-- jrn_BarisDihitung and jrn_BulanTambah (the same tests and the same row):
-- a routine call per line doubled what a line's insert costs.
CREATE OR REPLACE TRIGGER trg_tjurnal_d_bulan_ai AFTER INSERT ON tjurnal_d FOR EACH ROW
BEGIN
  IF NEW.Tanggal > '0000-00-00'
     AND EXISTS (SELECT 1 FROM tjurnal_m WHERE Jns_jurnal = NEW.Jns_jurnal AND No_bukti = NEW.No_bukti
                    AND Tgl_validasi = NEW.Tanggal AND Tanggal = NEW.Tanggal) THEN
    INSERT INTO tjurnal_bulan (Tahun, Bulan, Kode_perk, Sesi, Debet, Kredit)
    VALUES (YEAR(NEW.Tanggal), MONTH(NEW.Tanggal), NEW.Kode_perk, CONNECTION_ID() MOD 16, NEW.Debet, NEW.Kredit)
    ON DUPLICATE KEY UPDATE Debet = Debet + VALUES(Debet), Kredit = Kredit + VALUES(Kredit);
  END IF;
END$$

-- A line whose amounts, account, date or journal change: the old line taken
-- back, the new one added, each where it counts.
CREATE OR REPLACE TRIGGER trg_tjurnal_d_bulan_au AFTER UPDATE ON tjurnal_d FOR EACH ROW
BEGIN
  IF NOT (OLD.Jns_jurnal <=> NEW.Jns_jurnal AND OLD.No_bukti <=> NEW.No_bukti AND OLD.Tanggal <=> NEW.Tanggal
          AND OLD.Kode_perk <=> NEW.Kode_perk AND OLD.Debet <=> NEW.Debet AND OLD.Kredit <=> NEW.Kredit) THEN
    IF jrn_BarisDihitung(OLD.Jns_jurnal, OLD.No_bukti, OLD.Tanggal) THEN
      CALL jrn_BulanTambah(OLD.Tanggal, OLD.Kode_perk, -OLD.Debet, -OLD.Kredit);
    END IF;
    IF jrn_BarisDihitung(NEW.Jns_jurnal, NEW.No_bukti, NEW.Tanggal) THEN
      CALL jrn_BulanTambah(NEW.Tanggal, NEW.Kode_perk, NEW.Debet, NEW.Kredit);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER trg_tjurnal_d_bulan_ad AFTER DELETE ON tjurnal_d FOR EACH ROW
BEGIN
  IF OLD.Tanggal > '0000-00-00'
     AND EXISTS (SELECT 1 FROM tjurnal_m WHERE Jns_jurnal = OLD.Jns_jurnal AND No_bukti = OLD.No_bukti
                    AND Tgl_validasi = OLD.Tanggal AND Tanggal = OLD.Tanggal) THEN
    INSERT INTO tjurnal_bulan (Tahun, Bulan, Kode_perk, Sesi, Debet, Kredit)
    VALUES (YEAR(OLD.Tanggal), MONTH(OLD.Tanggal), OLD.Kode_perk, CONNECTION_ID() MOD 16, -OLD.Debet, -OLD.Kredit)
    ON DUPLICATE KEY UPDATE Debet = Debet + VALUES(Debet), Kredit = Kredit + VALUES(Kredit);
  END IF;
END$$

-- A header written before its lines (as every writer does) has none yet:
-- one look at the lines' key instead of a routine call.
CREATE OR REPLACE TRIGGER trg_tjurnal_m_bulan_ai AFTER INSERT ON tjurnal_m FOR EACH ROW
BEGIN
  IF NEW.Tanggal = NEW.Tgl_validasi AND NEW.Tanggal > '0000-00-00'
     AND EXISTS (SELECT 1 FROM tjurnal_d WHERE Jns_jurnal = NEW.Jns_jurnal AND No_bukti = NEW.No_bukti
                    AND Tanggal = NEW.Tgl_validasi) THEN
    CALL jrn_BulanJurnal(NEW.Jns_jurnal, NEW.No_bukti, NEW.Tgl_validasi, 1);
  END IF;
END$$

CREATE OR REPLACE TRIGGER trg_tjurnal_m_bulan_au AFTER UPDATE ON tjurnal_m FOR EACH ROW
BEGIN
  DECLARE vLama INT DEFAULT OLD.Tanggal = OLD.Tgl_validasi AND OLD.Tanggal > '0000-00-00';
  DECLARE vBaru INT DEFAULT NEW.Tanggal = NEW.Tgl_validasi AND NEW.Tanggal > '0000-00-00';
  DECLARE vKunci INT DEFAULT OLD.Jns_jurnal <=> NEW.Jns_jurnal AND OLD.No_bukti <=> NEW.No_bukti
                             AND OLD.Tgl_validasi <=> NEW.Tgl_validasi;
  IF vLama AND NOT (vBaru AND vKunci) THEN
    CALL jrn_BulanJurnal(OLD.Jns_jurnal, OLD.No_bukti, OLD.Tgl_validasi, -1);
  END IF;
  IF vBaru AND NOT (vLama AND vKunci) THEN
    CALL jrn_BulanJurnal(NEW.Jns_jurnal, NEW.No_bukti, NEW.Tgl_validasi, 1);
  END IF;
END$$

CREATE OR REPLACE TRIGGER trg_tjurnal_m_bulan_ad AFTER DELETE ON tjurnal_m FOR EACH ROW
BEGIN
  IF OLD.Tanggal = OLD.Tgl_validasi AND OLD.Tanggal > '0000-00-00' THEN
    CALL jrn_BulanJurnal(OLD.Jns_jurnal, OLD.No_bukti, OLD.Tgl_validasi, -1);
  END IF;
END$$

DELIMITER ;

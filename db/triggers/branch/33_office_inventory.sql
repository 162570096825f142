SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Office inventory (schema/branch/13_assets.sql). A line's own columns:
-- Debet = Jml on a receipt ("Masuk"), Kredit = Jml on an issue ("Keluar"),
-- PerubahanStock = Debet - Kredit, a new receipt line's SisaFifo = Jml (the
-- FIFO recount, routines/branch/33_office_inventory.sql, sets the rest; the
-- line triggers flag the item for it). The header's Total follows its
-- lines' Total, TglEntry is set on insert, and a deleted header takes its
-- lines of the same Tipe along. A change of where a received piece is or
-- who holds it is written to the history tr_statusinventaris.

DELIMITER $$

CREATE OR REPLACE TRIGGER inv_tr_inventaris_m_bi BEFORE INSERT ON tr_inventaris_m FOR EACH ROW
BEGIN
  IF NEW.TglEntry IS NULL OR NEW.TglEntry < '1900-01-02' THEN
    SET NEW.TglEntry = NOW();
  END IF;
END$$

-- An issue dated anew takes its place in the issue order from the earlier
-- of its two dates; a renumbered header has its items recounted whole.
CREATE OR REPLACE TRIGGER inv_tr_inventaris_m_au AFTER UPDATE ON tr_inventaris_m FOR EACH ROW
BEGIN
  IF NOT (NEW.TglTransaksi <=> OLD.TglTransaksi AND NEW.NoTransaksi <=> OLD.NoTransaksi
          AND NEW.Tipe <=> OLD.Tipe) AND 'Keluar' IN (OLD.Tipe, NEW.Tipe) THEN
    INSERT INTO tb_fifo_kotor (KodeBrg, Dari)
    SELECT DISTINCT KodeBrg,
           IF(NEW.NoTransaksi <=> OLD.NoTransaksi AND NEW.Tipe <=> OLD.Tipe,
              FifoPosisi(LEAST(IFNULL(OLD.TglTransaksi, '1000-01-01'), IFNULL(NEW.TglTransaksi, '1000-01-01')),
                         OLD.NoTransaksi, 0), '')
      FROM tr_inventaris_d
     WHERE NoTransaksi IN (OLD.NoTransaksi, NEW.NoTransaksi) AND TipeTransaksi IN (OLD.Tipe, NEW.Tipe)
       AND TipeTransaksi = 'Keluar' AND IFNULL(KodeBrg, '') <> ''
    ON DUPLICATE KEY UPDATE Dari = LEAST(Dari, VALUES(Dari));
  END IF;
END$$

CREATE OR REPLACE TRIGGER inv_tr_inventaris_m_ad AFTER DELETE ON tr_inventaris_m FOR EACH ROW
BEGIN
  -- the lines' triggers leave the header being deleted alone (a key, not a
  -- flag: should the delete fail, other documents' lines are not affected)
  SET @inv_hapus_header = CONCAT(OLD.Tipe, '|', OLD.NoTransaksi);
  DELETE FROM tr_inventaris_d WHERE NoTransaksi = OLD.NoTransaksi AND TipeTransaksi = OLD.Tipe;
  SET @inv_hapus_header = NULL;
END$$

CREATE OR REPLACE TRIGGER inv_tr_inventaris_d_bi BEFORE INSERT ON tr_inventaris_d FOR EACH ROW
BEGIN
  SET NEW.Debet = IF(NEW.TipeTransaksi = 'Masuk', IFNULL(NEW.Jml, 0), 0);
  SET NEW.Kredit = IF(NEW.TipeTransaksi = 'Keluar', IFNULL(NEW.Jml, 0), 0);
  SET NEW.PerubahanStock = NEW.Debet - NEW.Kredit;
  SET NEW.SisaFifo = NEW.Debet;
END$$

CREATE OR REPLACE TRIGGER inv_tr_inventaris_d_bu BEFORE UPDATE ON tr_inventaris_d FOR EACH ROW
BEGIN
  SET NEW.Debet = IF(NEW.TipeTransaksi = 'Masuk', IFNULL(NEW.Jml, 0), 0);
  SET NEW.Kredit = IF(NEW.TipeTransaksi = 'Keluar', IFNULL(NEW.Jml, 0), 0);
  SET NEW.PerubahanStock = NEW.Debet - NEW.Kredit;
  IF NOT (NEW.TipeTransaksi <=> OLD.TipeTransaksi AND NEW.Jml <=> OLD.Jml AND NEW.KodeBrg <=> OLD.KodeBrg) THEN
    -- until the recount: the line as if nothing had been taken from it
    SET NEW.SisaFifo = NEW.Debet;
  END IF;
END$$

CREATE OR REPLACE TRIGGER inv_tr_inventaris_d_ai AFTER INSERT ON tr_inventaris_d FOR EACH ROW
BEGIN
  UPDATE tr_inventaris_m SET Total = IFNULL(Total, 0) + IFNULL(NEW.Total, 0)
   WHERE NoTransaksi = NEW.NoTransaksi AND Tipe = NEW.TipeTransaksi;
  CALL TandaiFifo(NEW.TipeTransaksi, NEW.NoTransaksi, NEW.NoItem, NEW.KodeBrg, NEW.Jml, 0);
END$$

CREATE OR REPLACE TRIGGER inv_tr_inventaris_d_au AFTER UPDATE ON tr_inventaris_d FOR EACH ROW
BEGIN
  DECLARE vTgl DATE DEFAULT NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vTgl = NULL;
  IF NOT (NEW.Total <=> OLD.Total AND NEW.NoTransaksi <=> OLD.NoTransaksi
          AND NEW.TipeTransaksi <=> OLD.TipeTransaksi) THEN
    UPDATE tr_inventaris_m SET Total = IFNULL(Total, 0) - IFNULL(OLD.Total, 0)
     WHERE NoTransaksi = OLD.NoTransaksi AND Tipe = OLD.TipeTransaksi;
    UPDATE tr_inventaris_m SET Total = IFNULL(Total, 0) + IFNULL(NEW.Total, 0)
     WHERE NoTransaksi = NEW.NoTransaksi AND Tipe = NEW.TipeTransaksi;
  END IF;
  -- a recount changes SisaFifo alone and flags nothing
  IF NOT (NEW.TipeTransaksi <=> OLD.TipeTransaksi AND NEW.Jml <=> OLD.Jml AND NEW.KodeBrg <=> OLD.KodeBrg
          AND NEW.Harga <=> OLD.Harga AND NEW.KodeKendaraan <=> OLD.KodeKendaraan
          AND NEW.NomorSurat <=> OLD.NomorSurat AND NEW.KodeInventaris <=> OLD.KodeInventaris
          AND NEW.NoTransaksi <=> OLD.NoTransaksi) THEN
    CALL TandaiFifo(OLD.TipeTransaksi, OLD.NoTransaksi, OLD.NoItem, OLD.KodeBrg, OLD.Jml, 1);
    CALL TandaiFifo(NEW.TipeTransaksi, NEW.NoTransaksi, NEW.NoItem, NEW.KodeBrg, NEW.Jml, 0);
  END IF;
  IF NOT (NEW.Lokasi <=> OLD.Lokasi AND NEW.Posisi <=> OLD.Posisi AND NEW.PenanggungJawab <=> OLD.PenanggungJawab
          AND NEW.PemegangInventaris <=> OLD.PemegangInventaris AND NEW.Mengetahui <=> OLD.Mengetahui) THEN
    SELECT TglTransaksi INTO vTgl FROM tr_inventaris_m
     WHERE NoTransaksi = NEW.NoTransaksi AND Tipe = NEW.TipeTransaksi LIMIT 1;
    INSERT INTO tr_statusinventaris (Tanggal, TglTransaksi, KodeBrg, KodeKendaraan, KodeInventaris, NomorSurat,
                                     TipeBarang, PenanggungJawab, PemegangInventaris, Mengetahui, Lokasi, Posisi)
    VALUES (NOW(), vTgl, NEW.KodeBrg, NEW.KodeKendaraan, NEW.KodeInventaris, NEW.NomorSurat, NEW.TipeBarang,
            NEW.PenanggungJawab, NEW.PemegangInventaris, NEW.Mengetahui, NEW.Lokasi, NEW.Posisi);
  END IF;
END$$

CREATE OR REPLACE TRIGGER inv_tr_inventaris_d_ad AFTER DELETE ON tr_inventaris_d FOR EACH ROW
BEGIN
  IF NOT (@inv_hapus_header <=> CONCAT(OLD.TipeTransaksi, '|', OLD.NoTransaksi)) THEN
    UPDATE tr_inventaris_m SET Total = IFNULL(Total, 0) - IFNULL(OLD.Total, 0)
     WHERE NoTransaksi = OLD.NoTransaksi AND Tipe = OLD.TipeTransaksi;
  END IF;
  CALL TandaiFifo(OLD.TipeTransaksi, OLD.NoTransaksi, OLD.NoItem, OLD.KodeBrg, OLD.Jml, 1);
END$$

DELIMITER ;

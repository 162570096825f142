SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Branch transfers: what the database keeps for both branches.
--
-- Header: the state starts "Belum Terima"; the entry and edit times and the
-- two transaction ids are stamped here. A transfer is locked ("Terkunci")
-- only when every line is approved, and once locked it stays so: its state,
-- dates and branches keep their values whatever a later save writes (the
-- receiver's save writes "Sudah Terima"), since its stock has moved.
--
-- Lines: a line is approved when both branches initialled it. A change of
-- item, quantity or price by one side takes the other side's initials away,
-- so that the other side sees the line in its poll again. HargaAwal is the
-- first price, HargaApproved the price both sides approved. The item,
-- quantity, factor and price of a locked transfer's line keep their values,
-- and its lines cannot be deleted.

DELIMITER $$

CREATE OR REPLACE TRIGGER tr_mutasicabang_m_bi BEFORE INSERT ON tr_mutasicabang_m FOR EACH ROW
BEGIN
  IF IFNULL(NEW.StatusMutasi, '') = '' THEN
    SET NEW.StatusMutasi = 'Belum Terima';
  END IF;
  SET NEW.TglEntry = NOW(), NEW.TglEdit = NOW(), NEW.TransUIDKirim = UUID_SHORT();
END$$

CREATE OR REPLACE TRIGGER tr_mutasicabang_m_bu BEFORE UPDATE ON tr_mutasicabang_m FOR EACH ROW
BEGIN
  DECLARE vTerbuka INT DEFAULT 0;
  SET NEW.TglEdit = NOW(), NEW.TglEntry = OLD.TglEntry, NEW.TransUIDKirim = OLD.TransUIDKirim;
  IF OLD.StatusMutasi = 'Terkunci' THEN
    SET NEW.StatusMutasi = OLD.StatusMutasi, NEW.TglKirim = OLD.TglKirim, NEW.TglTerima = OLD.TglTerima,
        NEW.CabangAsal = OLD.CabangAsal, NEW.CabangTujuan = OLD.CabangTujuan;
  ELSEIF NEW.StatusMutasi = 'Terkunci' THEN
    SELECT COUNT(*) INTO vTerbuka FROM tr_mutasicabang_d WHERE NoMutasi = OLD.NoMutasi AND Approved <> 'Ya';
    IF vTerbuka > 0 THEN
      SET @mc_pesan = CONCAT('Mutasi MC-', OLD.NoMutasi, ' belum disetujui kedua cabang ..!');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @mc_pesan;
    END IF;
  END IF;
  IF NEW.StatusMutasi IN ('Sudah Terima', 'Terkunci') AND OLD.TransUIDTerima IS NULL THEN
    SET NEW.TransUIDTerima = UUID_SHORT();
  ELSE
    SET NEW.TransUIDTerima = OLD.TransUIDTerima;
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_mutasicabang_d_bi BEFORE INSERT ON tr_mutasicabang_d FOR EACH ROW
BEGIN
  SET NEW.HargaAwal = NEW.Harga, NEW.ChangedAt = NOW(),
      NEW.Approved = IF(NEW.ParafPengirim = 'Ya' AND NEW.ParafPenerima = 'Ya', 'Ya', 'Tidak'),
      NEW.HargaApproved = IF(NEW.ParafPengirim = 'Ya' AND NEW.ParafPenerima = 'Ya', NEW.Harga, NULL);
END$$

CREATE OR REPLACE TRIGGER tr_mutasicabang_d_bu BEFORE UPDATE ON tr_mutasicabang_d FOR EACH ROW
BEGIN
  DECLARE vStatus VARCHAR(20) DEFAULT NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vStatus = NULL;
  -- The header is read only for a line whose locked values change: a save
  -- that initials every line of a large transfer reads it for none.
  IF NOT (NEW.KodeBrg <=> OLD.KodeBrg AND NEW.Jml <=> OLD.Jml AND NEW.Konv <=> OLD.Konv
          AND NEW.Harga <=> OLD.Harga) THEN
    SELECT StatusMutasi INTO vStatus FROM tr_mutasicabang_m WHERE NoMutasi = OLD.NoMutasi;
    IF vStatus = 'Terkunci' THEN
      SET NEW.KodeBrg = OLD.KodeBrg, NEW.Jml = OLD.Jml, NEW.Konv = OLD.Konv, NEW.Harga = OLD.Harga;
    END IF;
  END IF;
  IF NOT (NEW.KodeBrg <=> OLD.KodeBrg AND NEW.Jml <=> OLD.Jml AND NEW.Harga <=> OLD.Harga) THEN
    IF NEW.ChangedBy <=> NEW.Pengirim THEN
      SET NEW.ParafPenerima = 'Tidak';
    ELSE
      SET NEW.ParafPengirim = 'Tidak';
    END IF;
  END IF;
  SET NEW.HargaAwal = OLD.HargaAwal, NEW.ChangedAt = NOW(),
      NEW.Approved = IF(NEW.ParafPengirim = 'Ya' AND NEW.ParafPenerima = 'Ya', 'Ya', 'Tidak');
  IF NEW.Approved = 'Ya' THEN
    SET NEW.HargaApproved = NEW.Harga;
  ELSE
    SET NEW.HargaApproved = OLD.HargaApproved;
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_mutasicabang_d_bd BEFORE DELETE ON tr_mutasicabang_d FOR EACH ROW
BEGIN
  IF EXISTS (SELECT 1 FROM tr_mutasicabang_m WHERE NoMutasi = OLD.NoMutasi AND StatusMutasi = 'Terkunci') THEN
    SET @mc_pesan = CONCAT('Mutasi MC-', OLD.NoMutasi, ' sudah terkunci, barisnya tidak dapat dihapus ..!');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @mc_pesan;
  END IF;
END$$

DELIMITER ;

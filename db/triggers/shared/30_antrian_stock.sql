SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- A branch transfer moves stock while it is locked ("Terkunci"): the
-- sender's GD loses it on TglKirim, the receiver's GD gains it on TglTerima.
-- Every change of a transfer that is or was locked queues the transfer for
-- the databases of both branches (tm_cabang.DatabaseName; a branch without
-- one has no stock here). Each branch then re-reads the transfer as it is.

DELIMITER $$

CREATE OR REPLACE PROCEDURE stk_AntrikanMutasi(pNoMutasi VARCHAR(20), pAsal VARCHAR(20), pTujuan VARCHAR(20),
                                               pAsalLama VARCHAR(20), pTujuanLama VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  INSERT INTO tb_antrian_stock (DatabaseName, Sumber, NoDokumen, TglBuat)
  SELECT DISTINCT DatabaseName, 'tr_mutasicabang', pNoMutasi, NOW() FROM tm_cabang
   WHERE Cabang IN (pAsal, pTujuan, pAsalLama, pTujuanLama) AND IFNULL(DatabaseName, '') <> '';
END$$

CREATE OR REPLACE TRIGGER tr_mutasicabang_m_au_stock AFTER UPDATE ON tr_mutasicabang_m FOR EACH ROW
BEGIN
  IF NEW.StatusMutasi = 'Terkunci' OR OLD.StatusMutasi = 'Terkunci' THEN
    CALL stk_AntrikanMutasi(NEW.NoMutasi, NEW.CabangAsal, NEW.CabangTujuan, OLD.CabangAsal, OLD.CabangTujuan);
    IF NOT (OLD.NoMutasi <=> NEW.NoMutasi) THEN
      CALL stk_AntrikanMutasi(OLD.NoMutasi, NEW.CabangAsal, NEW.CabangTujuan, OLD.CabangAsal, OLD.CabangTujuan);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_mutasicabang_m_ad_stock AFTER DELETE ON tr_mutasicabang_m FOR EACH ROW
BEGIN
  IF OLD.StatusMutasi = 'Terkunci' THEN
    CALL stk_AntrikanMutasi(OLD.NoMutasi, OLD.CabangAsal, OLD.CabangTujuan, NULL, NULL);
  END IF;
END$$

DELIMITER ;

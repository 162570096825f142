SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- A branch transfer moves stock while it is locked ("Terkunci"): the
-- sender's GD loses it on TglKirim, the receiver's GD gains it on TglTerima.
-- Every change of a transfer that is or was locked queues the transfer for
-- the databases of both branches (tm_cabang.DatabaseName; a branch without
-- one has no stock here). Each branch then re-reads the transfer as it is.

DELIMITER $$

CREATE OR REPLACE PROCEDURE stk_Antrikan(pSumber VARCHAR(30), pNo VARCHAR(20), pAsal VARCHAR(20), pTujuan VARCHAR(20),
                                         pAsalLama VARCHAR(20), pTujuanLama VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  INSERT INTO tb_antrian_stock (DatabaseName, Sumber, NoDokumen, TglBuat)
  SELECT DISTINCT DatabaseName, pSumber, pNo, NOW() FROM tm_cabang
   WHERE Cabang IN (pAsal, pTujuan, pAsalLama, pTujuanLama) AND IFNULL(DatabaseName, '') <> '';
END$$

CREATE OR REPLACE TRIGGER tr_mutasicabang_m_au_stock AFTER UPDATE ON tr_mutasicabang_m FOR EACH ROW
BEGIN
  IF NEW.StatusMutasi = 'Terkunci' OR OLD.StatusMutasi = 'Terkunci' THEN
    CALL stk_Antrikan('tr_mutasicabang', NEW.NoMutasi, NEW.CabangAsal, NEW.CabangTujuan, OLD.CabangAsal, OLD.CabangTujuan);
    IF NOT (OLD.NoMutasi <=> NEW.NoMutasi) THEN
      CALL stk_Antrikan('tr_mutasicabang', OLD.NoMutasi, NEW.CabangAsal, NEW.CabangTujuan, OLD.CabangAsal, OLD.CabangTujuan);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_mutasicabang_m_ad_stock AFTER DELETE ON tr_mutasicabang_m FOR EACH ROW
BEGIN
  IF OLD.StatusMutasi = 'Terkunci' THEN
    CALL stk_Antrikan('tr_mutasicabang', OLD.NoMutasi, OLD.CabangAsal, OLD.CabangTujuan, NULL, NULL);
  END IF;
END$$

-- Toll returns: every change of a header or a line is queued for the
-- branches of the header.
CREATE OR REPLACE TRIGGER tr_returmaklon_m_ai_stock AFTER INSERT ON tr_returmaklon_m FOR EACH ROW
BEGIN
  CALL stk_Antrikan('tr_returmaklon', NEW.NoReturMaklon, NEW.CabangAsal, NEW.CabangTujuan, NULL, NULL);
END$$

CREATE OR REPLACE TRIGGER tr_returmaklon_m_au_stock AFTER UPDATE ON tr_returmaklon_m FOR EACH ROW
BEGIN
  CALL stk_Antrikan('tr_returmaklon', NEW.NoReturMaklon, NEW.CabangAsal, NEW.CabangTujuan, OLD.CabangAsal,
                    OLD.CabangTujuan);
  IF NOT (OLD.NoReturMaklon <=> NEW.NoReturMaklon) THEN
    CALL stk_Antrikan('tr_returmaklon', OLD.NoReturMaklon, NEW.CabangAsal, NEW.CabangTujuan, OLD.CabangAsal,
                      OLD.CabangTujuan);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_returmaklon_m_ad_stock AFTER DELETE ON tr_returmaklon_m FOR EACH ROW
BEGIN
  CALL stk_Antrikan('tr_returmaklon', OLD.NoReturMaklon, OLD.CabangAsal, OLD.CabangTujuan, NULL, NULL);
END$$

CREATE OR REPLACE PROCEDURE stk_AntrikanReturMaklon(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vAsal VARCHAR(20) DEFAULT NULL;
  DECLARE vTujuan VARCHAR(20) DEFAULT NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT CabangAsal, CabangTujuan INTO vAsal, vTujuan FROM tr_returmaklon_m WHERE NoReturMaklon = pNo LIMIT 1;
  CALL stk_Antrikan('tr_returmaklon', pNo, vAsal, vTujuan, NULL, NULL);
END$$

CREATE OR REPLACE TRIGGER tr_returmaklon_d_ai_stock AFTER INSERT ON tr_returmaklon_d FOR EACH ROW
BEGIN
  CALL stk_AntrikanReturMaklon(NEW.NoReturMaklon);
END$$

CREATE OR REPLACE TRIGGER tr_returmaklon_d_au_stock AFTER UPDATE ON tr_returmaklon_d FOR EACH ROW
BEGIN
  CALL stk_AntrikanReturMaklon(NEW.NoReturMaklon);
  IF NOT (OLD.NoReturMaklon <=> NEW.NoReturMaklon) THEN
    CALL stk_AntrikanReturMaklon(OLD.NoReturMaklon);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_returmaklon_d_ad_stock AFTER DELETE ON tr_returmaklon_d FOR EACH ROW
BEGIN
  CALL stk_AntrikanReturMaklon(OLD.NoReturMaklon);
END$$

DELIMITER ;

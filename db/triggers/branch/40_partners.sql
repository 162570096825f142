SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- A kit sale's open amount (tr_jualrakitan_m.Sisa) stays net of every stored
-- settlement and return of it: each row counts the sale it named before and
-- the one it names now again (mtr_HitungSisaRakitan), so the figure never
-- drifts and never goes below zero. The kit sale's own save stores the same
-- figure.

DELIMITER $$

CREATE OR REPLACE TRIGGER trg_scrbayarjualrakitan_ai AFTER INSERT ON tr_scrbayarjualrakitan FOR EACH ROW
BEGIN
  CALL mtr_HitungSisaRakitan(NEW.TransJual, NEW.NoJual);
END$$

CREATE OR REPLACE TRIGGER trg_scrbayarjualrakitan_au AFTER UPDATE ON tr_scrbayarjualrakitan FOR EACH ROW
BEGIN
  CALL mtr_HitungSisaRakitan(OLD.TransJual, OLD.NoJual);
  CALL mtr_HitungSisaRakitan(NEW.TransJual, NEW.NoJual);
END$$

CREATE OR REPLACE TRIGGER trg_scrbayarjualrakitan_ad AFTER DELETE ON tr_scrbayarjualrakitan FOR EACH ROW
BEGIN
  CALL mtr_HitungSisaRakitan(OLD.TransJual, OLD.NoJual);
END$$

CREATE OR REPLACE TRIGGER trg_retjualrakitan_m_sisa_ai AFTER INSERT ON tr_retjualrakitan_m FOR EACH ROW
BEGIN
  CALL mtr_HitungSisaRakitan(NEW.TransJual, NEW.NoJual);
END$$

CREATE OR REPLACE TRIGGER trg_retjualrakitan_m_sisa_au AFTER UPDATE ON tr_retjualrakitan_m FOR EACH ROW
BEGIN
  CALL mtr_HitungSisaRakitan(OLD.TransJual, OLD.NoJual);
  CALL mtr_HitungSisaRakitan(NEW.TransJual, NEW.NoJual);
END$$

CREATE OR REPLACE TRIGGER trg_retjualrakitan_m_sisa_ad AFTER DELETE ON tr_retjualrakitan_m FOR EACH ROW
BEGIN
  CALL mtr_HitungSisaRakitan(OLD.TransJual, OLD.NoJual);
END$$

DELIMITER ;

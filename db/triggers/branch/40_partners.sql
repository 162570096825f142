SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- A kit sale's open amount (tr_jualrakitan_m.Sisa) stays net of every stored
-- settlement and return of it: each row changes it by the difference, in the
-- sale's currency times the row's rate (0 or none counts 1). The kit sale's
-- own save sets the absolute figure again, which agrees.

DELIMITER $$

CREATE OR REPLACE TRIGGER trg_scrbayarjualrakitan_ai AFTER INSERT ON tr_scrbayarjualrakitan FOR EACH ROW
BEGIN
  CALL mtr_KurangiSisaRakitan(NEW.TransJual, NEW.NoJual, ROUND(IFNULL(NEW.Nilai, 0) * mtr_Kurs(NEW.ExRate), 4));
END$$

CREATE OR REPLACE TRIGGER trg_scrbayarjualrakitan_au AFTER UPDATE ON tr_scrbayarjualrakitan FOR EACH ROW
BEGIN
  CALL mtr_KurangiSisaRakitan(OLD.TransJual, OLD.NoJual, -ROUND(IFNULL(OLD.Nilai, 0) * mtr_Kurs(OLD.ExRate), 4));
  CALL mtr_KurangiSisaRakitan(NEW.TransJual, NEW.NoJual, ROUND(IFNULL(NEW.Nilai, 0) * mtr_Kurs(NEW.ExRate), 4));
END$$

CREATE OR REPLACE TRIGGER trg_scrbayarjualrakitan_ad AFTER DELETE ON tr_scrbayarjualrakitan FOR EACH ROW
BEGIN
  CALL mtr_KurangiSisaRakitan(OLD.TransJual, OLD.NoJual, -ROUND(IFNULL(OLD.Nilai, 0) * mtr_Kurs(OLD.ExRate), 4));
END$$

CREATE OR REPLACE TRIGGER trg_retjualrakitan_m_sisa_ai AFTER INSERT ON tr_retjualrakitan_m FOR EACH ROW
BEGIN
  CALL mtr_KurangiSisaRakitan(NEW.TransJual, NEW.NoJual, ROUND(IFNULL(NEW.Nilai, 0) * mtr_Kurs(NEW.ExRate), 4));
END$$

CREATE OR REPLACE TRIGGER trg_retjualrakitan_m_sisa_au AFTER UPDATE ON tr_retjualrakitan_m FOR EACH ROW
BEGIN
  CALL mtr_KurangiSisaRakitan(OLD.TransJual, OLD.NoJual, -ROUND(IFNULL(OLD.Nilai, 0) * mtr_Kurs(OLD.ExRate), 4));
  CALL mtr_KurangiSisaRakitan(NEW.TransJual, NEW.NoJual, ROUND(IFNULL(NEW.Nilai, 0) * mtr_Kurs(NEW.ExRate), 4));
END$$

CREATE OR REPLACE TRIGGER trg_retjualrakitan_m_sisa_ad AFTER DELETE ON tr_retjualrakitan_m FOR EACH ROW
BEGIN
  CALL mtr_KurangiSisaRakitan(OLD.TransJual, OLD.NoJual, -ROUND(IFNULL(OLD.Nilai, 0) * mtr_Kurs(OLD.ExRate), 4));
END$$

DELIMITER ;

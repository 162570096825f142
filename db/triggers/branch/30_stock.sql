SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Stock triggers: every insert, change and delete of a stock document's
-- lines moves the stock through the ledger (routines/branch/30_stock.sql)
-- before the statement returns; a header's change of date or cancellation
-- re-posts its lines. A line change that touches neither its key, item,
-- warehouse, quantity nor factor leaves the ledger alone.

DELIMITER $$

-- Opening stock.
CREATE OR REPLACE TRIGGER tb_saldoawal_ai AFTER INSERT ON tb_saldoawal FOR EACH ROW
BEGIN
  CALL stk_HapusDokumen('tb_saldoawal', 'SA', NEW.KodeBrg);
  CALL stk_SaldoAwal_Post(NEW.KodeBrg, NEW.KodeGd, NEW.SaldoAwal, NEW.Konv, NEW.HargaAvg);
END$$

CREATE OR REPLACE TRIGGER tb_saldoawal_au AFTER UPDATE ON tb_saldoawal FOR EACH ROW
BEGIN
  IF NOT (OLD.KodeBrg <=> NEW.KodeBrg AND OLD.KodeGd <=> NEW.KodeGd AND OLD.SaldoAwal <=> NEW.SaldoAwal
          AND OLD.Konv <=> NEW.Konv AND OLD.HargaAvg <=> NEW.HargaAvg) THEN
    CALL stk_HapusDokumen('tb_saldoawal', 'SA', OLD.KodeBrg);
    CALL stk_HapusDokumen('tb_saldoawal', 'SA', NEW.KodeBrg);
    CALL stk_SaldoAwal_Post(NEW.KodeBrg, NEW.KodeGd, NEW.SaldoAwal, NEW.Konv, NEW.HargaAvg);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tb_saldoawal_ad AFTER DELETE ON tb_saldoawal FOR EACH ROW
BEGIN
  CALL stk_HapusDokumen('tb_saldoawal', 'SA', OLD.KodeBrg);
END$$

-- Retail sale lines.
CREATE OR REPLACE TRIGGER tr_jualr_d_ai AFTER INSERT ON tr_jualr_d FOR EACH ROW
BEGIN
  CALL stk_JualR_PostBaris(NEW.TransRetail, NEW.NoJualR, NEW.ItemJual, NEW.KodeBrg, NEW.KodeGd, NEW.Jml, NEW.Konv);
END$$

CREATE OR REPLACE TRIGGER tr_jualr_d_au AFTER UPDATE ON tr_jualr_d FOR EACH ROW
BEGIN
  IF NOT (OLD.TransRetail <=> NEW.TransRetail AND OLD.NoJualR <=> NEW.NoJualR AND OLD.ItemJual <=> NEW.ItemJual
          AND OLD.KodeBrg <=> NEW.KodeBrg AND OLD.KodeGd <=> NEW.KodeGd AND OLD.Jml <=> NEW.Jml
          AND OLD.Konv <=> NEW.Konv) THEN
    CALL stk_HapusBaris('tr_jualr_d', OLD.TransRetail, OLD.NoJualR, OLD.ItemJual);
    CALL stk_JualR_PostBaris(NEW.TransRetail, NEW.NoJualR, NEW.ItemJual, NEW.KodeBrg, NEW.KodeGd, NEW.Jml, NEW.Konv);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_jualr_d_ad AFTER DELETE ON tr_jualr_d FOR EACH ROW
BEGIN
  CALL stk_HapusBaris('tr_jualr_d', OLD.TransRetail, OLD.NoJualR, OLD.ItemJual);
END$$

-- Retail sale headers: lines stored before their header take its date; a
-- changed date or cancellation re-dates the lines' rows or adds or removes
-- their reversal; a deleted header takes its remaining lines with it.
CREATE OR REPLACE TRIGGER tr_jualr_m_ai AFTER INSERT ON tr_jualr_m FOR EACH ROW
BEGIN
  IF EXISTS (SELECT 1 FROM tr_jualr_d WHERE TransRetail = NEW.TransRetail AND NoJualR = NEW.NoJualR) THEN
    CALL stk_SinkronDokumen('tr_jualr_d', NEW.TransRetail, NEW.NoJualR);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_jualr_m_au AFTER UPDATE ON tr_jualr_m FOR EACH ROW
BEGIN
  IF NOT (OLD.TransRetail <=> NEW.TransRetail AND OLD.NoJualR <=> NEW.NoJualR) THEN
    -- Lines left under the old number have no header any more.
    CALL stk_SinkronDokumen('tr_jualr_d', OLD.TransRetail, OLD.NoJualR);
    CALL stk_SinkronDokumen('tr_jualr_d', NEW.TransRetail, NEW.NoJualR);
  ELSEIF NOT (OLD.TglJual <=> NEW.TglJual AND stk_IsBatal(OLD.TglBatal) = stk_IsBatal(NEW.TglBatal)
              AND (stk_IsBatal(NEW.TglBatal) = 0 OR DATE(OLD.TglBatal) <=> DATE(NEW.TglBatal))) THEN
    CALL stk_SinkronDokumen('tr_jualr_d', NEW.TransRetail, NEW.NoJualR);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_jualr_m_ad AFTER DELETE ON tr_jualr_m FOR EACH ROW
BEGIN
  DELETE FROM tr_jualr_d WHERE TransRetail = OLD.TransRetail AND NoJualR = OLD.NoJualR;
END$$

DELIMITER ;

SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Stock triggers: every insert, change and delete of a stock document's
-- lines moves the stock through the ledger (routines/branch/30_stock.sql)
-- before the statement returns; a header's change of date or cancellation
-- rewrites its lines' rows. A line change that touches neither its key,
-- item, warehouse, quantity nor factor leaves the ledger alone.

DELIMITER $$

-- Opening stock.
CREATE OR REPLACE TRIGGER tb_saldoawal_ai AFTER INSERT ON tb_saldoawal FOR EACH ROW
BEGIN
  CALL stk_HapusDokumen('tb_saldoawal', 'SA', NEW.KodeBrg);
  CALL stk_SaldoAwal_Post(NEW.KodeBrg, NEW.KodeGd, NEW.SaldoAwal, NEW.Konv, NEW.HargaAvg);
  CALL stk_SaldoAwal_Rata(NEW.KodeBrg);
END$$

CREATE OR REPLACE TRIGGER tb_saldoawal_au AFTER UPDATE ON tb_saldoawal FOR EACH ROW
BEGIN
  IF NOT (OLD.KodeBrg <=> NEW.KodeBrg AND OLD.KodeGd <=> NEW.KodeGd AND OLD.SaldoAwal <=> NEW.SaldoAwal
          AND OLD.Konv <=> NEW.Konv AND OLD.HargaAvg <=> NEW.HargaAvg) THEN
    CALL stk_HapusDokumen('tb_saldoawal', 'SA', OLD.KodeBrg);
    CALL stk_HapusDokumen('tb_saldoawal', 'SA', NEW.KodeBrg);
    CALL stk_SaldoAwal_Post(NEW.KodeBrg, NEW.KodeGd, NEW.SaldoAwal, NEW.Konv, NEW.HargaAvg);
    IF NOT (OLD.KodeBrg <=> NEW.KodeBrg) THEN
      CALL stk_SaldoAwal_Rata(OLD.KodeBrg);
    END IF;
    CALL stk_SaldoAwal_Rata(NEW.KodeBrg);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tb_saldoawal_ad AFTER DELETE ON tb_saldoawal FOR EACH ROW
BEGIN
  CALL stk_HapusDokumen('tb_saldoawal', 'SA', OLD.KodeBrg);
  CALL stk_SaldoAwal_Rata(OLD.KodeBrg);
END$$

-- Retail sale lines. A changed line keeps its ledger rows, changed in place.
CREATE OR REPLACE TRIGGER tr_jualr_d_ai AFTER INSERT ON tr_jualr_d FOR EACH ROW
BEGIN
  CALL stk_PeriksaBaris(NEW.NoJualR, NEW.KodeBrg, NEW.Jml, NEW.Konv);
  CALL stk_JualR_TulisBaris(NEW.TransRetail, NEW.NoJualR, NEW.ItemJual, NEW.KodeBrg, NEW.KodeGd, NEW.Jml, NEW.Konv,
                            0, 0);
END$$

CREATE OR REPLACE TRIGGER tr_jualr_d_au AFTER UPDATE ON tr_jualr_d FOR EACH ROW
BEGIN
  IF NOT (OLD.KodeBrg <=> NEW.KodeBrg AND OLD.Jml <=> NEW.Jml AND OLD.Konv <=> NEW.Konv) THEN
    CALL stk_PeriksaBaris(NEW.NoJualR, NEW.KodeBrg, NEW.Jml, NEW.Konv);
  END IF;
  IF NOT (OLD.TransRetail <=> NEW.TransRetail AND OLD.NoJualR <=> NEW.NoJualR AND OLD.ItemJual <=> NEW.ItemJual) THEN
    CALL stk_JualR_HapusBaris(OLD.TransRetail, OLD.NoJualR, OLD.ItemJual, OLD.KodeBrg, OLD.Jml, OLD.Konv);
    CALL stk_JualR_TulisBaris(NEW.TransRetail, NEW.NoJualR, NEW.ItemJual, NEW.KodeBrg, NEW.KodeGd, NEW.Jml,
                              NEW.Konv, 0, 0);
  ELSEIF NOT (OLD.KodeBrg <=> NEW.KodeBrg AND OLD.KodeGd <=> NEW.KodeGd AND OLD.Jml <=> NEW.Jml
              AND OLD.Konv <=> NEW.Konv) THEN
    CALL stk_JualR_TulisBaris(NEW.TransRetail, NEW.NoJualR, NEW.ItemJual, NEW.KodeBrg, NEW.KodeGd, NEW.Jml,
                              NEW.Konv, stk_Bergerak(OLD.KodeBrg, stk_Jumlah(OLD.Jml, OLD.Konv)), NULL);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_jualr_d_ad AFTER DELETE ON tr_jualr_d FOR EACH ROW
BEGIN
  CALL stk_JualR_HapusBaris(OLD.TransRetail, OLD.NoJualR, OLD.ItemJual, OLD.KodeBrg, OLD.Jml, OLD.Konv);
END$$

-- Retail sale headers: lines this session stored before their header take
-- its date; a changed date or cancellation re-dates the lines' rows or adds
-- or removes their reversal; a deleted header takes its remaining lines with
-- it.
-- The insert of a header looks for nothing: a search for the lines of a new
-- sale would lock the gap where the next desk's new sale goes and make two
-- desks wait for each other. The line trigger notes a line stored without
-- header instead (stk_JualR_TulisBaris).
CREATE OR REPLACE TRIGGER tr_jualr_m_ai AFTER INSERT ON tr_jualr_m FOR EACH ROW
BEGIN
  IF @stk_jualr_tanpa_header IS NOT NULL
     AND @stk_jualr_tanpa_header = CONCAT(NEW.TransRetail, '/', NEW.NoJualR) THEN
    SET @stk_jualr_tanpa_header = NULL;
    CALL stk_JualR_TulisDokumen(NEW.TransRetail, NEW.NoJualR, 1, 0);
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
    CALL stk_JualR_TulisDokumen(NEW.TransRetail, NEW.NoJualR, 1, stk_IsBatal(OLD.TglBatal));
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_jualr_m_ad AFTER DELETE ON tr_jualr_m FOR EACH ROW
BEGIN
  -- The rows go first, reversals included: the lines' own triggers no longer
  -- find the header that says whether the sale was cancelled.
  CALL stk_HapusDokumen('tr_jualr_d', OLD.TransRetail, OLD.NoJualR);
  DELETE FROM tr_jualr_d WHERE TransRetail = OLD.TransRetail AND NoJualR = OLD.NoJualR;
END$$

DELIMITER ;

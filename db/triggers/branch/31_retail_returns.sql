SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Retail returns: every insert, change and delete of a return line moves
-- the stock through the ledger (source D5, routines/branch/31_retail_returns.sql)
-- and recounts the Diretur of the sale line it points to (the old and the
-- new one when the link changed). A header's change of date or cancellation
-- rewrites its lines' rows; a cancellation also recounts their sale lines.

DELIMITER $$

CREATE OR REPLACE TRIGGER tr_retjualr_d_ai AFTER INSERT ON tr_retjualr_d FOR EACH ROW
BEGIN
  CALL stk_PeriksaBaris(NEW.NoRetJ, NEW.KodeBrg, NEW.Jml, NEW.Konv);
  CALL stk_RetJualR_TulisBaris(NEW.TransRetJ, NEW.NoRetJ, NEW.ItemRetJ, NEW.KodeBrg, NEW.KodeGd, NEW.Jml, NEW.Konv,
                               NEW.TransJual, NEW.NoJual, NEW.ItemJual, 0, 0);
  CALL ret_JualR_HitungDiretur(NEW.TransJual, NEW.NoJual, NEW.ItemJual);
END$$

CREATE OR REPLACE TRIGGER tr_retjualr_d_au AFTER UPDATE ON tr_retjualr_d FOR EACH ROW
BEGIN
  IF NOT (OLD.KodeBrg <=> NEW.KodeBrg AND OLD.Jml <=> NEW.Jml AND OLD.Konv <=> NEW.Konv) THEN
    CALL stk_PeriksaBaris(NEW.NoRetJ, NEW.KodeBrg, NEW.Jml, NEW.Konv);
  END IF;
  IF NOT (OLD.TransRetJ <=> NEW.TransRetJ AND OLD.NoRetJ <=> NEW.NoRetJ AND OLD.ItemRetJ <=> NEW.ItemRetJ) THEN
    CALL stk_RetJualR_HapusBaris(OLD.TransRetJ, OLD.NoRetJ, OLD.ItemRetJ, OLD.KodeBrg, OLD.Jml, OLD.Konv);
    CALL stk_RetJualR_TulisBaris(NEW.TransRetJ, NEW.NoRetJ, NEW.ItemRetJ, NEW.KodeBrg, NEW.KodeGd, NEW.Jml,
                                 NEW.Konv, NEW.TransJual, NEW.NoJual, NEW.ItemJual, 0, 0);
  ELSEIF NOT (OLD.KodeBrg <=> NEW.KodeBrg AND OLD.KodeGd <=> NEW.KodeGd AND OLD.Jml <=> NEW.Jml
              AND OLD.Konv <=> NEW.Konv AND OLD.TransJual <=> NEW.TransJual AND OLD.NoJual <=> NEW.NoJual
              AND OLD.ItemJual <=> NEW.ItemJual) THEN
    CALL stk_RetJualR_TulisBaris(NEW.TransRetJ, NEW.NoRetJ, NEW.ItemRetJ, NEW.KodeBrg, NEW.KodeGd, NEW.Jml,
                                 NEW.Konv, NEW.TransJual, NEW.NoJual, NEW.ItemJual,
                                 stk_Bergerak(OLD.KodeBrg, stk_Jumlah(OLD.Jml, OLD.Konv)), NULL);
  END IF;
  IF NOT (OLD.Jml <=> NEW.Jml AND OLD.TransJual <=> NEW.TransJual AND OLD.NoJual <=> NEW.NoJual
          AND OLD.ItemJual <=> NEW.ItemJual) THEN
    CALL ret_JualR_HitungDiretur(OLD.TransJual, OLD.NoJual, OLD.ItemJual);
    IF NOT (OLD.TransJual <=> NEW.TransJual AND OLD.NoJual <=> NEW.NoJual AND OLD.ItemJual <=> NEW.ItemJual) THEN
      CALL ret_JualR_HitungDiretur(NEW.TransJual, NEW.NoJual, NEW.ItemJual);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_retjualr_d_ad AFTER DELETE ON tr_retjualr_d FOR EACH ROW
BEGIN
  CALL stk_RetJualR_HapusBaris(OLD.TransRetJ, OLD.NoRetJ, OLD.ItemRetJ, OLD.KodeBrg, OLD.Jml, OLD.Konv);
  CALL ret_JualR_HitungDiretur(OLD.TransJual, OLD.NoJual, OLD.ItemJual);
END$$

-- Return headers, as the sale headers (triggers/branch/30_stock.sql): the
-- insert looks for no lines unless this session stored some before it.
CREATE OR REPLACE TRIGGER tr_retjualr_m_ai AFTER INSERT ON tr_retjualr_m FOR EACH ROW
BEGIN
  IF @stk_retjualr_tanpa_header IS NOT NULL
     AND @stk_retjualr_tanpa_header = CONCAT(NEW.TransRetJ, '/', NEW.NoRetJ) THEN
    SET @stk_retjualr_tanpa_header = NULL;
    CALL stk_RetJualR_TulisDokumen(NEW.TransRetJ, NEW.NoRetJ, 1, 0);
    IF stk_IsBatal(NEW.TglBatal) THEN
      CALL ret_JualR_HitungDireturDokumen(NEW.TransRetJ, NEW.NoRetJ);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_retjualr_m_au AFTER UPDATE ON tr_retjualr_m FOR EACH ROW
BEGIN
  IF NOT (OLD.TransRetJ <=> NEW.TransRetJ AND OLD.NoRetJ <=> NEW.NoRetJ) THEN
    CALL stk_SinkronDokumen('tr_retjualr_d', OLD.TransRetJ, OLD.NoRetJ);
    CALL stk_SinkronDokumen('tr_retjualr_d', NEW.TransRetJ, NEW.NoRetJ);
    CALL ret_JualR_HitungDireturDokumen(OLD.TransRetJ, OLD.NoRetJ);
    CALL ret_JualR_HitungDireturDokumen(NEW.TransRetJ, NEW.NoRetJ);
  ELSEIF NOT (OLD.TglRetJ <=> NEW.TglRetJ AND stk_IsBatal(OLD.TglBatal) = stk_IsBatal(NEW.TglBatal)
              AND (stk_IsBatal(NEW.TglBatal) = 0 OR DATE(OLD.TglBatal) <=> DATE(NEW.TglBatal))) THEN
    CALL stk_RetJualR_TulisDokumen(NEW.TransRetJ, NEW.NoRetJ, 1, stk_IsBatal(OLD.TglBatal));
    IF stk_IsBatal(OLD.TglBatal) <> stk_IsBatal(NEW.TglBatal) THEN
      CALL ret_JualR_HitungDireturDokumen(NEW.TransRetJ, NEW.NoRetJ);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_retjualr_m_ad AFTER DELETE ON tr_retjualr_m FOR EACH ROW
BEGIN
  -- The rows go first, reversals included; the lines then take their
  -- returned quantities off their sale lines.
  CALL stk_HapusDokumen('tr_retjualr_d', OLD.TransRetJ, OLD.NoRetJ);
  DELETE FROM tr_retjualr_d WHERE NoRetJ = OLD.NoRetJ AND TransRetJ = OLD.TransRetJ;
END$$

DELIMITER ;

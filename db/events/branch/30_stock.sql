SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Applies the stock effects that the shared database queued for this
-- branch (TerapkanAntrianStock), every 5 seconds, in a transaction of its
-- own; a run that finds nothing queued (stk_AdaAntrian) takes no lock.
--
-- One run at a time: a run holds the branch's queue lock (stk_CobaKunci
-- 'antrian', in its transaction) and the next one passes while it is held.
-- The scheduler starts a run on time even while the one before is still
-- busy, and two runs would take documents in two orders. Whoever lays out a
-- branch's rows wholesale (deleting its ledger and documents and posting
-- them again) holds the same lock meanwhile, in a transaction left open on
-- a session of its own, so that no run meets that work halfway.

DELIMITER $$

CREATE OR REPLACE EVENT ev_TerapkanAntrianStock
ON SCHEDULE EVERY 5 SECOND
ON COMPLETION PRESERVE
ENABLE
DO BEGIN
  DECLARE vAda INT DEFAULT 0;
  DECLARE vDapat INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    ROLLBACK;
  END;
  CALL stk_AdaAntrian(vAda);
  IF vAda THEN
    START TRANSACTION;
    CALL stk_CobaKunci('antrian', NULL, vDapat);
    IF vDapat THEN
      CALL TerapkanAntrianStock();
    END IF;
    COMMIT;
  END IF;
END$$

DELIMITER ;
